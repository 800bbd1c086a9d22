// Headless.cpp — PLACEHOLDER headless backend, replaced by the full one.
#include "kelvo/headless/Headless.hpp"

#include "kelvo/Kelvo.hpp"

#include <array>

namespace kelvo {

// What a Renderer2D draws into: each draw method appends one entry to calls, and the recorder
// below reads the same object back.
class Renderer2D::Backend {
public:
    std::vector<headless::DrawCall> calls;
    RendererStats stats{};
    int statsQueries = 0;
};

void Renderer2D::drawQuad(float x, float y, float width, float height, Color color) {
    // The values fill DrawCall by position, so their order must follow its fields; a quad has no
    // texture or text and leaves those at null, empty and zero.
    backend_->calls.push_back({headless::DrawKind::Quad, nullptr, x, y, width, height, color, {}, 0.0f, false});
}

void Renderer2D::drawSprite(const Texture2D& texture, float x, float y, float width, float height, Color tint) {
    backend_->calls.push_back({headless::DrawKind::Sprite, &texture, x, y, width, height, tint, {}, 0.0f, false});
}

void Renderer2D::drawText(std::string_view text, float x, float y, float size, Color color, bool centered) {
    // The view's characters are copied into a string, so the record stays valid after the caller's
    // buffer is gone. Width and height stay 0, since only the size was given.
    backend_->calls.push_back({headless::DrawKind::Text, nullptr, x, y, 0.0f, 0.0f, color, std::string(text), size, centered});
}

RendererStats Renderer2D::stats() const {
    // The count can change in a const method because it lives behind the backend pointer.
    ++backend_->statsQueries;
    return backend_->stats;
}

} // namespace kelvo

namespace kelvo::headless {

// The backend must be declared before the renderer: members are built in that order, and the
// renderer is constructed from the backend.
struct RecordingRenderer::State {
    Renderer2D::Backend backend;
    Renderer2D renderer{backend};
};

RecordingRenderer::RecordingRenderer() : state_(std::make_unique<State>()) {}
RecordingRenderer::~RecordingRenderer() = default;
Renderer2D& RecordingRenderer::renderer() { return state_->renderer; }
const std::vector<DrawCall>& RecordingRenderer::calls() const { return state_->backend.calls; }
// The stats given to setStats stay, so they still answer stats() after run() clears the recorder
// between frames.
void RecordingRenderer::clear() { state_->backend.calls.clear(); state_->backend.statsQueries = 0; }
void RecordingRenderer::setStats(RendererStats stats) { state_->backend.stats = stats; }
int RecordingRenderer::statsQueries() const { return state_->backend.statsQueries; }

namespace {
struct Records {
    // Indexed by the numeric value of Key without a bounds check, so each value passed in must lie
    // in 0 to 12.
    std::array<bool, 13> keys{};
    std::vector<PlayedSound> sounds;
    std::vector<MusicCall> music;
    std::vector<bool> fullscreen;
    // Zero means no limit.
    std::uint64_t frameLimit = 0;
};
// Built on the first call, so it is ready even when another static object's constructor asks for
// it.
Records& records() {
    static Records r;
    return r;
}
} // namespace

void setKeyHeld(Key key, bool held) { records().keys[static_cast<std::size_t>(key)] = held; }
void releaseAllKeys() { records().keys.fill(false); }
const std::vector<PlayedSound>& playedSounds() { return records().sounds; }
const std::vector<MusicCall>& musicCalls() { return records().music; }
const std::vector<bool>& fullscreenRequests() { return records().fullscreen; }
// Held keys and the frame limit are kept; releaseAllKeys and setFrameLimit reset those.
void clearRecords() { records().sounds.clear(); records().music.clear(); records().fullscreen.clear(); }
void setFrameLimit(std::uint64_t frames) { records().frameLimit = frames; }

} // namespace kelvo::headless

namespace kelvo {

bool Input::isKeyPressed(Key key) { return headless::records().keys[static_cast<std::size_t>(key)]; }
void Window::setFullscreen(bool fullscreen) { headless::records().fullscreen.push_back(fullscreen); }
void AudioEngine::play(const AudioClip& clip, float volume) { headless::records().sounds.push_back({&clip, volume}); }
void AudioEngine::playMusic(const AudioClip& clip, float volume) { headless::records().music.push_back({headless::MusicCallKind::Play, &clip, volume}); }
void AudioEngine::setMusicVolume(float volume) { headless::records().music.push_back({headless::MusicCallKind::SetVolume, nullptr, volume}); }

struct Application::Impl {
    Game& game;
};

// The config is ignored, and the game is held by reference, so it must outlive the application.
Application::Application(Game& game, ApplicationConfig) : impl_(std::make_unique<Impl>(Impl{game})) {}
Application::~Application() = default;

void Application::run() {
    headless::RecordingRenderer recorder;
    for (std::uint64_t frame = 0; !impl_->game.shouldClose(); ++frame) {
        // Checked after shouldClose and read anew each frame. With a limit of 2, frames 0 and 1
        // run, then shouldClose is asked a third time before the loop ends.
        if (headless::records().frameLimit != 0 && frame >= headless::records().frameLimit) {
            break;
        }
        impl_->game.update(1.0f / 60.0f);
        recorder.clear();
        impl_->game.render(recorder.renderer());
    }
}

} // namespace kelvo
