// SettingsScreen.cpp — the settings screen's logic: a cursor over five items, adjustments
// applied to the engine at once and saved after every one, and the way back.
#include "QuillfernGame.hpp"

#include <algorithm>

namespace {

constexpr int settingsItemCount = 5;
constexpr float volumeStep = 0.1f;

float steppedVolume(float volume, bool down) {
    const float result = down ? volume - volumeStep : volume + volumeStep;
    return result < 0.0f ? 0.0f : std::min(result, 1.0f);
}

} // namespace

void QuillfernGame::updateSettings(const MenuInput& input) {
    if (input.up) {
        settingsSelection = (settingsSelection + 4) % settingsItemCount;
    }
    if (input.down) {
        settingsSelection = (settingsSelection + 1) % settingsItemCount;
    }
    const bool step = input.left || input.right;
    const bool toggle = step || input.confirm;
    switch (settingsSelection) {
    case 0:
        if (step) {
            musicVolume = steppedVolume(musicVolume, input.left);
            kelvo::AudioEngine::setMusicVolume(musicVolume);
            saveSettings();
        }
        break;
    case 1:
        if (step) {
            effectsVolume = steppedVolume(effectsVolume, input.left);
            saveSettings();
        }
        break;
    case 2:
        if (toggle) {
            fullscreen = !fullscreen;
            kelvo::Window::setFullscreen(fullscreen);
            saveSettings();
        }
        break;
    case 3:
        if (toggle) {
            russian = !russian;
            saveSettings();
        }
        break;
    default:
        break; // the back item, and any cursor outside the list, adjusts nothing
    }
    if (input.back || (input.confirm && settingsSelection == 4)) {
        screen = returnScreen;
    }
}
