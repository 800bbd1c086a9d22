// AudioClip.cpp — synthesis of the engine's sound clips: soft enveloped notes, mono float PCM.
//
// Every note is a sine with a little of its second and third harmonics, shaped by a short
// rising attack, a gentle decay and a smooth release that reaches silence on the note's last
// sample. Notes therefore start and end at zero: they join without clicks, and a sequence
// played in a loop joins its last note to its first just as smoothly. The peak never exceeds
// the amplitude. A clip's notes share one envelope, and a note that comes back is copied, so
// a long tune costs little more than its distinct notes. No state; any thread.
#include "kelvo/Audio.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <utility>

namespace kelvo {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double halfPi = 0.5 * std::numbers::pi;

struct Partial {
    double harmonic;
    double weight;
};

// A warm, slightly reedy timbre; the weights are divided by their sum so the wave stays in -1..1.
constexpr Partial partials[] = {{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.08}};

constexpr double partialWeightSum() {
    double sum = 0.0;
    for (const Partial& partial : partials) {
        sum += partial.weight;
    }
    return sum;
}

constexpr double attackSeconds = 0.006;
constexpr double longestAttackShare = 0.2; // very short notes rise over a fifth of their length
constexpr double releaseShare = 0.35;      // the last 35% of a note fades out
constexpr double decayOverNote = 0.9;      // the level falls by e^-0.9 from start to end of a note

std::size_t noteSampleCount(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return 0;
    }
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * AudioClip::sampleRate));
}

double wave(double phase) {
    double value = 0.0;
    for (const Partial& partial : partials) {
        value += partial.weight * std::sin(partial.harmonic * phase);
    }
    return value / partialWeightSum();
}

// Gain 0..1 of sample i of a note of count samples: 0 on the first and on the last sample.
double envelope(std::size_t i, std::size_t count) {
    if (count < 2) {
        return 0.0;
    }
    const auto last = static_cast<double>(count - 1);
    const double position = static_cast<double>(i);
    const double attack = std::min(attackSeconds * AudioClip::sampleRate, longestAttackShare * last);
    const double release = releaseShare * last;
    double gain = std::exp(-decayOverNote * position / last);
    if (position < attack) {
        const double rise = std::sin(halfPi * position / attack);
        gain *= rise * rise;
    }
    const double remaining = last - position;
    if (remaining < release) {
        const double fall = std::sin(halfPi * remaining / release);
        gain *= fall * fall;
    }
    return gain;
}

// The envelope of every sample of a note of count samples, times the amplitude: the same for
// every note of a clip, so it is worked out once per clip.
std::vector<double> noteGains(std::size_t count, float amplitude) {
    std::vector<double> gains;
    gains.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        gains.push_back(static_cast<double>(amplitude) * envelope(i, count));
    }
    return gains;
}

void appendNote(std::vector<float>& samples, float frequency, std::span<const double> gains) {
    const double step = twoPi * static_cast<double>(frequency) / AudioClip::sampleRate;
    for (std::size_t i = 0; i < gains.size(); ++i) {
        samples.push_back(static_cast<float>(gains[i] * wave(step * static_cast<double>(i))));
    }
}

bool sameNote(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The notes one after another. A note heard before in the clip has the same samples, so they
// are copied rather than worked out again.
std::vector<float> synthesise(std::span<const float> notes, float secondsPerNote, float amplitude) {
    const std::vector<double> gains = noteGains(noteSampleCount(secondsPerNote), amplitude);
    const std::size_t count = gains.size();
    std::vector<float> samples;
    samples.reserve(count * notes.size());
    for (std::size_t n = 0; n < notes.size(); ++n) {
        std::size_t earlier = 0;
        while (earlier < n && !sameNote(notes[earlier], notes[n])) {
            ++earlier;
        }
        if (earlier == n) {
            appendNote(samples, notes[n], gains);
            continue;
        }
        samples.resize(samples.size() + count);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(earlier * count), count,
                    samples.end() - static_cast<std::ptrdiff_t>(count));
    }
    return samples;
}

} // namespace

AudioClip::AudioClip(std::vector<float> samples)
    : samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

AudioClip AudioClip::tone(float frequency, float seconds, float amplitude) {
    return AudioClip(synthesise(std::span(&frequency, 1), seconds, amplitude));
}

AudioClip AudioClip::sequence(std::span<const float> notes, float secondsPerNote, float amplitude) {
    return AudioClip(synthesise(notes, secondsPerNote, amplitude));
}

} // namespace kelvo
