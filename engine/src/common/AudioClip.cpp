// AudioClip.cpp — synthesis of the engine's sound clips: soft enveloped notes, mono float PCM.
//
// Every note is a sine with a little of its second and third harmonics, shaped by a short
// rising attack, a gentle decay and a smooth release that reaches silence on the note's last
// sample. Notes therefore start and end at zero: they join without clicks, and a sequence
// played in a loop joins its last note to its first just as smoothly. The peak never exceeds
// the amplitude. A clip's notes share one envelope, and a note that comes back is copied, so
// a long tune costs little more than its distinct notes, which are worked out side by side.
// No state; any thread.
#include "kelvo/Audio.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <future>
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

void writeNote(float* samples, float frequency, std::span<const double> gains) {
    const double step = twoPi * static_cast<double>(frequency) / AudioClip::sampleRate;
    for (std::size_t i = 0; i < gains.size(); ++i) {
        samples[i] = static_cast<float>(gains[i] * wave(step * static_cast<double>(i)));
    }
}

bool sameNote(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The index of the note's first hearing in the clip: the note itself unless it came before.
std::size_t firstHearing(std::span<const float> notes, std::size_t n) {
    std::size_t earlier = 0;
    while (earlier < n && !sameNote(notes[earlier], notes[n])) {
        ++earlier;
    }
    return earlier;
}

// The notes one after another. The distinct notes are worked out side by side, the first on
// this thread and the others on threads of their own (or here, when no thread can be had),
// each into its own stretch of the clip; a note heard before has the same samples, so they are
// copied rather than worked out again.
std::vector<float> synthesise(std::span<const float> notes, float secondsPerNote, float amplitude) {
    const std::vector<double> gains = noteGains(noteSampleCount(secondsPerNote), amplitude);
    const std::size_t count = gains.size();
    std::vector<float> samples(count * notes.size());
    const auto stretch = [&](std::size_t n) { return samples.data() + n * count; };
    // Declared after what the workers use, so that leaving early waits for them first.
    std::vector<std::future<void>> workers;
    for (std::size_t n = 1; n < notes.size(); ++n) {
        if (firstHearing(notes, n) == n) {
            workers.push_back(std::async(std::launch::async | std::launch::deferred,
                                         [&, n] { writeNote(stretch(n), notes[n], gains); }));
        }
    }
    if (!notes.empty()) {
        writeNote(stretch(0), notes[0], gains);
    }
    for (std::future<void>& worker : workers) {
        worker.get();
    }
    for (std::size_t n = 1; n < notes.size(); ++n) {
        const std::size_t earlier = firstHearing(notes, n);
        if (earlier != n) {
            std::copy_n(stretch(earlier), count, stretch(n));
        }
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
