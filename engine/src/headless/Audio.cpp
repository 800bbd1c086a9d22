// Audio.cpp — headless audio: nothing sounds; every request is recorded in order.
#include "headless/Records.hpp"
#include "kelvo/Audio.hpp"

namespace kelvo {

// The record keeps the clip's address, not its samples, so a test can match it by identity while
// the clip lives.
void AudioEngine::play(const AudioClip& clip, float volume) {
    headless::detail::records().sounds.push_back({&clip, volume});
}

void AudioEngine::playMusic(const AudioClip& clip, float volume) {
    headless::detail::records().music.push_back({headless::MusicCallKind::Play, &clip, volume});
}

// Shares one list with playMusic, so the order of starts and volume changes survives; the clip is
// null because none is involved.
void AudioEngine::setMusicVolume(float volume) {
    headless::detail::records().music.push_back({headless::MusicCallKind::SetVolume, nullptr, volume});
}

namespace headless {

const std::vector<PlayedSound>& playedSounds() {
    return detail::records().sounds;
}

const std::vector<MusicCall>& musicCalls() {
    return detail::records().music;
}

} // namespace headless

} // namespace kelvo
