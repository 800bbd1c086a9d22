// Mixer.cpp — sums the sounding one-shots and the looping music into one mono buffer.
//
// Each voice adds its samples times its volume until its clip runs out, then it is dropped;
// the music restarts at its first sample after its last, so it never ends. The sum is clamped
// to -1..1. Not synchronised: the caller serialises mix() with the other calls.
#include "common/Mixer.hpp"

#include <algorithm>
#include <utility>

namespace kelvo::detail {

namespace {

bool isEmpty(const Mixer::Samples& samples) {
    return samples == nullptr || samples->empty();
}

} // namespace

void Mixer::play(Samples samples, float volume) {
    if (isEmpty(samples)) {
        return;
    }
    voices_.push_back({std::move(samples), 0, volume});
}

void Mixer::playMusic(Samples samples, float volume) {
    music_ = std::move(samples);
    musicPosition_ = 0;
    musicVolume_ = volume;
}

void Mixer::setMusicVolume(float volume) {
    musicVolume_ = volume;
}

void Mixer::mix(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    if (!isEmpty(music_)) {
        const std::vector<float>& music = *music_;
        for (std::size_t i = 0; i < frames; ++i) {
            out[i] += music[musicPosition_] * musicVolume_;
            musicPosition_ = musicPosition_ + 1 < music.size() ? musicPosition_ + 1 : 0;
        }
    }
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.samples;
        const std::size_t count = std::min(frames, samples.size() - voice.position);
        for (std::size_t i = 0; i < count; ++i) {
            out[i] += samples[voice.position + i] * voice.volume;
        }
        voice.position += count;
    }
    std::erase_if(voices_, [](const Voice& voice) { return voice.position >= voice.samples->size(); });
    for (std::size_t i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

std::size_t Mixer::activeVoices() const {
    return voices_.size();
}

} // namespace kelvo::detail
