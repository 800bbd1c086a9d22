// Mixer.cpp — PLACEHOLDER mixing, replaced by the real mixer.
#include "common/Mixer.hpp"

#include <algorithm>

namespace kelvo::detail {

void Mixer::play(Samples samples, float volume) {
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
}

std::size_t Mixer::activeVoices() const {
    return voices_.size();
}

} // namespace kelvo::detail
