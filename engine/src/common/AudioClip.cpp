// AudioClip.cpp — PLACEHOLDER synthesis, replaced by the shaped synthesiser.
#include "kelvo/Audio.hpp"

#include <cmath>

namespace kelvo {

AudioClip::AudioClip(std::vector<float> samples)
    : samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

AudioClip AudioClip::tone(float frequency, float seconds, float amplitude) {
    const auto count = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = amplitude * std::sin(6.2831853f * frequency * static_cast<float>(i) / sampleRate);
    }
    return AudioClip(std::move(samples));
}

AudioClip AudioClip::sequence(std::span<const float> notes, float secondsPerNote, float amplitude) {
    std::vector<float> samples;
    for (float note : notes) {
        const AudioClip clip = tone(note, secondsPerNote, amplitude);
        samples.insert(samples.end(), clip.samples().begin(), clip.samples().end());
    }
    return AudioClip(std::move(samples));
}

} // namespace kelvo
