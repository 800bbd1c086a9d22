// Application.cpp — the headless main loop: fixed frames of 1/60 s, each an update and a
// render into a recording renderer, until the game asks to close or the frame limit is hit.
#include "headless/Records.hpp"
#include "kelvo/Application.hpp"
#include "kelvo/Renderer2D.hpp"

namespace kelvo {

namespace {
constexpr float frameSeconds = 1.0f / 60.0f;
} // namespace

struct Application::Impl {
    Game& game;
};

Application::Application(Game& game, ApplicationConfig) : impl_(std::make_unique<Impl>(Impl{game})) {}

Application::~Application() = default;

void Application::run() {
    const std::uint64_t limit = headless::detail::records().frameLimit;
    headless::RecordingRenderer recorder;
    for (std::uint64_t frame = 0; limit == 0 || frame < limit; ++frame) {
        if (impl_->game.shouldClose()) {
            return;
        }
        impl_->game.update(frameSeconds);
        recorder.clear();
        impl_->game.render(recorder.renderer());
    }
}

void headless::setFrameLimit(std::uint64_t frames) {
    detail::records().frameLimit = frames;
}

} // namespace kelvo
