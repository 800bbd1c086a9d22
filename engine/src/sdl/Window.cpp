// Window.cpp — the fullscreen choice, remembered before the window exists and applied to it.
//
// Fullscreen is SDL's desktop fullscreen: the window covers the display at its current mode,
// and the renderer letterboxes the 16:9 view inside it.
#include "sdl/Platform.hpp"

#include "kelvo/Window.hpp"

namespace kelvo::sdl {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    bool fullscreen = false;
};

WindowState& windowState() {
    static WindowState state;
    return state;
}

void applyFullscreen() {
    const WindowState& state = windowState();
    if (state.window != nullptr) {
        SDL_SetWindowFullscreen(state.window, state.fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
    }
}

} // namespace

void attachWindow(SDL_Window* window) {
    windowState().window = window;
    applyFullscreen();
}

void detachWindow() {
    windowState().window = nullptr;
}

} // namespace kelvo::sdl

namespace kelvo {

void Window::setFullscreen(bool fullscreen) {
    sdl::windowState().fullscreen = fullscreen;
    sdl::applyFullscreen();
}

} // namespace kelvo
