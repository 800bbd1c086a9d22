// kelvo/Application.hpp — owns the window and the main loop.
//
// run() opens the window and calls game.update(dt) and game.render(renderer) once per frame,
// never overlapping, until game.shouldClose() is true or the window is closed. dt is the
// measured frame time in seconds, capped at 0.25 s.
#pragma once

#include "kelvo/Game.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

struct ApplicationConfig {
    std::string title;
    std::string version;
    std::string identifier;
    std::int32_t width = 1280;
    std::int32_t height = 720;
};

class Application {
public:
    Application(Game& game, ApplicationConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void run();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kelvo
