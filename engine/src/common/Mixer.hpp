// Mixer.hpp — mixes overlapping one-shot voices and the looping music into mono float PCM.
//
// Pure logic, no device: the SDL backend calls mix() from its audio callback under the
// device lock; tests call it directly. Samples are shared with the clips, so a clip may be
// destroyed while its voice plays.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace kelvo::detail {

class Mixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    void play(Samples samples, float volume);
    void playMusic(Samples samples, float volume);
    void setMusicVolume(float volume);
    // Writes frames mono samples to out, clamped to -1..1; finished voices are dropped.
    void mix(float* out, std::size_t frames);
    std::size_t activeVoices() const;

private:
    struct Voice {
        Samples samples;
        std::size_t position = 0;
        float volume = 0.0f;
    };
    std::vector<Voice> voices_;
    Samples music_;
    std::size_t musicPosition_ = 0;
    float musicVolume_ = 0.0f;
};

} // namespace kelvo::detail
