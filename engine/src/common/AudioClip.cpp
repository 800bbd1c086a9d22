// AudioClip.cpp — synthesis of the engine's sound clips: soft enveloped notes, mono float PCM.
//
// Every note is a sine with a little of its second and third harmonics, shaped by a short
// rising attack, a gentle decay and a smooth release that reaches silence on the note's last
// sample. Notes therefore start and end at zero: they join without clicks, and a sequence
// played in a loop joins its last note to its first just as smoothly. The peak never exceeds
// the amplitude. No state; any thread.
#include "kelvo/Audio.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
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

void appendNote(std::vector<float>& samples, float frequency, std::size_t count, float amplitude) {
    const double step = twoPi * static_cast<double>(frequency) / AudioClip::sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = static_cast<double>(amplitude) * envelope(i, count) * wave(step * static_cast<double>(i));
        samples.push_back(static_cast<float>(value));
    }
}

} // namespace

AudioClip::AudioClip(std::vector<float> samples)
    : samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

AudioClip AudioClip::tone(float frequency, float seconds, float amplitude) {
    const std::size_t count = noteSampleCount(seconds);
    std::vector<float> samples;
    samples.reserve(count);
    appendNote(samples, frequency, count, amplitude);
    return AudioClip(std::move(samples));
}

AudioClip AudioClip::sequence(std::span<const float> notes, float secondsPerNote, float amplitude) {
    const std::size_t count = noteSampleCount(secondsPerNote);
    std::vector<float> samples;
    samples.reserve(count * notes.size());
    for (const float note : notes) {
        appendNote(samples, note, count, amplitude);
    }
    return AudioClip(std::move(samples));
}

} // namespace kelvo
