// FrameUpdate.cpp — the per-frame entry: the first-frame settings hand-over, the frame-rate
// counters, the debug key, the menu buttons and the dispatch to the current screen's logic.
//
// The engine reports only which keys are held; every press is derived here from the held
// state of the previous frame, so a key held across a screen change does not fire again.
#include "QuillfernGame.hpp"

#include "core/Keys.hpp"

#include <array>

namespace {

using MenuInput = QuillfernGame::MenuInput;

// The frame-rate window: fps is recomputed once this many seconds have accumulated.
constexpr float fpsWindowSeconds = 0.4f;

constexpr std::array<bool MenuInput::*, 6> menuFlags{&MenuInput::up,   &MenuInput::down,
                                                     &MenuInput::left, &MenuInput::right,
                                                     &MenuInput::confirm, &MenuInput::back};

} // namespace

void QuillfernGame::update(float dt) {
    if (!settingsApplied) {
        kelvo::AudioEngine::setMusicVolume(musicVolume);
        kelvo::Window::setFullscreen(fullscreen);
        settingsApplied = true;
    }

    fpsWindowFrames += 1;
    frameMilliseconds = 1000.0f * dt;
    fpsWindowTime += dt;
    if (fpsWindowTime >= fpsWindowSeconds) {
        fps = static_cast<float>(fpsWindowFrames) / fpsWindowTime;
        fpsWindowTime = 0.0f;
        fpsWindowFrames = 0;
    }

    const bool debugHeld = kelvo::Input::isKeyPressed(kelvo::Key::F3);
    if (debugHeld && !debugKeyHeld) {
        debugOverlay = !debugOverlay;
    }
    debugKeyHeld = debugHeld;

    const MenuInput input = readMenuInput();

    // A screen value outside the enumeration runs nothing beyond the steps above.
    switch (screen) {
    case Screen::MainMenu:
        updateMainMenu(input);
        break;
    case Screen::WorldSelect:
        updateWorldSelect(input);
        break;
    case Screen::Playing:
        if (input.back) {
            pauseSelection = 0;
            screen = Screen::Pause;
        } else {
            updateWorld(dt);
        }
        break;
    case Screen::LevelUp:
        updateLevelUp(input);
        break;
    case Screen::BarrelChoice:
        updateBarrelChoice(input);
        break;
    case Screen::Pause:
        updatePause(input);
        break;
    case Screen::Settings:
        updateSettings(input);
        break;
    case Screen::End:
        updateEnd(input);
        break;
    }
}

QuillfernGame::MenuInput QuillfernGame::readMenuInput() {
    using kelvo::Key;
    const MenuInput held{eitherHeld(Key::W, Key::Up),          eitherHeld(Key::S, Key::Down),
                         eitherHeld(Key::A, Key::Left),        eitherHeld(Key::D, Key::Right),
                         eitherHeld(Key::Confirm2, Key::Confirm1), kelvo::Input::isKeyPressed(Key::Escape)};
    MenuInput pressed;
    for (bool MenuInput::*flag : menuFlags) {
        pressed.*flag = held.*flag && !(menuButtonsHeld.*flag);
        menuButtonsHeld.*flag = held.*flag;
    }
    return pressed;
}
