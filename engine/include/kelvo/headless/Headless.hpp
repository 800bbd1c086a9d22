// kelvo/headless/Headless.hpp — test controls of the headless backend.
//
// Linked instead of the SDL backend by tests and benchmarks: nothing opens a window or a
// device. The renderer records every call in order; tests set which keys are held; played
// sounds, music calls and fullscreen requests are recorded. Textures still decode their PNG
// files. Single-threaded.
#pragma once

#include "kelvo/Audio.hpp"
#include "kelvo/Key.hpp"
#include "kelvo/Renderer2D.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::headless {

enum class DrawKind { Quad, Sprite, Text };

struct DrawCall {
    DrawKind kind = DrawKind::Quad;
    const Texture2D* texture = nullptr; // sprites only
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;  // quads and sprites
    float height = 0.0f; // quads and sprites
    Color color{};
    std::string text;    // texts only
    float size = 0.0f;   // texts only
    bool centered = false; // texts only
};

// A renderer that records what is drawn. One frame is whatever was drawn since clear().
class RecordingRenderer {
public:
    RecordingRenderer();
    ~RecordingRenderer();
    RecordingRenderer(const RecordingRenderer&) = delete;
    RecordingRenderer& operator=(const RecordingRenderer&) = delete;

    Renderer2D& renderer();
    const std::vector<DrawCall>& calls() const;
    void clear();
    // What stats() reports to the game.
    void setStats(RendererStats stats);
    // How many times stats() was asked since clear().
    int statsQueries() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

void setKeyHeld(Key key, bool held);
void releaseAllKeys();

struct PlayedSound {
    const AudioClip* clip = nullptr;
    float volume = 0.0f;
};

enum class MusicCallKind { Play, SetVolume };

struct MusicCall {
    MusicCallKind kind = MusicCallKind::Play;
    const AudioClip* clip = nullptr; // Play only
    float volume = 0.0f;
};

const std::vector<PlayedSound>& playedSounds();
const std::vector<MusicCall>& musicCalls();
const std::vector<bool>& fullscreenRequests();
// Forgets recorded sounds, music calls and fullscreen requests.
void clearRecords();

// Application::run on this backend steps frames of 1/60 s until the game asks to close or
// this many frames have run (default 0: no limit).
void setFrameLimit(std::uint64_t frames);

} // namespace kelvo::headless
