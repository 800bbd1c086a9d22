// Input.cpp — held keys from SDL keyboard events, latched per frame.
//
// Keys are read by physical position (scancodes), so W A S D stay where they are on any
// layout, the Cyrillic one included. A press and release that both fall between two frames
// still reads as held during the next frame.
#include "sdl/Platform.hpp"

#include "kelvo/Input.hpp"

#include <array>

namespace kelvo::sdl {

namespace {

struct KeyBinding {
    SDL_Scancode scancode;
    Key key;
};

constexpr std::array<KeyBinding, 13> bindings{{
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_RETURN, Key::Confirm1},
    {SDL_SCANCODE_KP_ENTER, Key::Confirm1},
    {SDL_SCANCODE_SPACE, Key::Confirm2},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_F3, Key::F3},
}};

// Per binding, so releasing one of two keys of the same role keeps the role held.
struct KeyState {
    bool held = false;
    bool latched = false;
};

std::array<KeyState, bindings.size()>& keyStates() {
    static std::array<KeyState, bindings.size()> states{};
    return states;
}

} // namespace

void beginKeyFrame() {
    for (KeyState& state : keyStates()) {
        state.latched = false;
    }
}

void handleKeyEvent(const SDL_KeyboardEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings[i].scancode == event.keysym.scancode) {
            keyStates()[i].held = down;
            keyStates()[i].latched = keyStates()[i].latched || down;
        }
    }
}

} // namespace kelvo::sdl

namespace kelvo {

bool Input::isKeyPressed(Key key) {
    for (std::size_t i = 0; i < sdl::bindings.size(); ++i) {
        const sdl::KeyState state = sdl::keyStates()[i];
        if (sdl::bindings[i].key == key && (state.held || state.latched)) {
            return true;
        }
    }
    return false;
}

} // namespace kelvo
