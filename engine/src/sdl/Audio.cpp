// Audio.cpp — the SDL audio device behind AudioEngine, opened on first use.
//
// The game starts its music while it is being built, before any Application exists, so the
// device belongs to the process, not to the application: the first call initialises SDL's
// audio alone, opens the default device for mono float samples at AudioClip::sampleRate
// (SDL converts to whatever the device wants) and starts it. Mixing happens in SDL's audio
// thread; every call from the game takes the device lock around the mixer. When there is no
// device (or SDL_AUDIODRIVER=dummy) every call succeeds in silence and nothing is reported;
// on Linux, ALSA's own complaints about a missing sound card are silenced before SDL
// probes it.
// The device closes when the process exits.
#include "common/Mixer.hpp"

#include "kelvo/Audio.hpp"

#include <SDL.h>

namespace kelvo::sdl {

namespace {

constexpr Uint16 callbackFrames = 512;

#if defined(__linux__)
// ALSA writes its errors to standard error unless given a handler; SDL loads the same
// library by this name, so a handler set here covers SDL's probing too. The library is
// left loaded for the life of the process.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    void* alsa = SDL_LoadObject("libasound.so.2");
    if (alsa == nullptr) {
        SDL_ClearError();
        return;
    }
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    if (auto setHandler = reinterpret_cast<SetHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
        setHandler(&quietAlsa);
    }
}
#else
void silenceAlsa() {}
#endif

// Holds the device lock for a scope, so an exception from a change cannot leave it locked.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

class AudioDevice {
public:
    static AudioDevice& instance() {
        static AudioDevice device;
        return device;
    }

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Runs change(mixer) under the device lock; does nothing without a device, so no voice
    // piles up where nothing ever mixes.
    template <typename Change>
    void withMixer(Change&& change) {
        if (device_ == 0) {
            return;
        }
        const DeviceLock lock(device_);
        change(mixer_);
    }

private:
    AudioDevice() {
        silenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = AudioClip::sampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = callbackFrames;
        wanted.callback = &AudioDevice::fill;
        wanted.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }

    ~AudioDevice() {
        if (device_ != 0) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // SDL holds the device lock while it calls this.
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<AudioDevice*>(self)->mixer_.mix(reinterpret_cast<float*>(stream),
                                                    static_cast<std::size_t>(bytes) / sizeof(float));
    }

    detail::Mixer mixer_;
    SDL_AudioDeviceID device_ = 0;
};

} // namespace

} // namespace kelvo::sdl

namespace kelvo {

void AudioEngine::play(const AudioClip& clip, float volume) {
    sdl::AudioDevice::instance().withMixer([&](detail::Mixer& mixer) { mixer.play(clip.shared(), volume); });
}

void AudioEngine::playMusic(const AudioClip& clip, float volume) {
    sdl::AudioDevice::instance().withMixer([&](detail::Mixer& mixer) { mixer.playMusic(clip.shared(), volume); });
}

void AudioEngine::setMusicVolume(float volume) {
    sdl::AudioDevice::instance().withMixer([&](detail::Mixer& mixer) { mixer.setMusicVolume(volume); });
}

} // namespace kelvo
