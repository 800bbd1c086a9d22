// kelvo/Audio.hpp — synthesised sound clips and the process-wide mixer.
//
// Clips are mono PCM generated at construction; they share their samples with any voice that
// plays them, so destroying a clip while it sounds is safe. AudioEngine works before an
// Application exists (the device is opened on first use). Without an audio device, or with
// SDL_AUDIODRIVER=dummy, every call succeeds and nothing is heard.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace kelvo {

class AudioClip {
public:
    static constexpr int sampleRate = 44100;

    // A sine-based tone of the given frequency (Hz), length (seconds) and peak amplitude.
    static AudioClip tone(float frequency, float seconds, float amplitude);
    // The notes (Hz) played one after another, each for secondsPerNote; the notes are copied.
    static AudioClip sequence(std::span<const float> notes, float secondsPerNote, float amplitude);

    const std::vector<float>& samples() const { return *samples_; }
    const std::shared_ptr<const std::vector<float>>& shared() const { return samples_; }

private:
    explicit AudioClip(std::vector<float> samples);
    std::shared_ptr<const std::vector<float>> samples_;
};

class AudioEngine {
public:
    // Starts a one-shot voice; voices overlap and are never stopped.
    static void play(const AudioClip& clip, float volume);
    // Starts the looping background music (once per program run).
    static void playMusic(const AudioClip& clip, float volume);
    // Changes the music volume at once.
    static void setMusicVolume(float volume);
};

} // namespace kelvo
