// GameScreens.hpp — the game's screens as a screenshot should show them: colours and texts at
// the places their layouts fix, in view units (origin at the centre, y upwards, the view
// 16/9 wide and 2 high). The numbers are written out here, not taken from the game's code,
// so that the real binary is held to the layouts.
#pragma once

#include "ScreenChecks.hpp"

namespace e2e {

enum class WorldCard { CursedForest, AshWastes };

// The mean colour that the main menu's ground tiles should have, from the grass image.
Rgb menuGroundMean(const fs::path& grassImage);

// Selection 0 "PLAY", 1 "SETTINGS", 2 "EXIT".
ScreenExpectation mainMenu(Rgb groundMean, int selection = 0);
ScreenExpectation worldSelect(WorldCard selected);
// A run in progress: the HUD over the world.
ScreenExpectation playing(WorldCard world);
ScreenExpectation pause(bool russian, int selection);
struct SettingsValues {
    int musicPercent = 35;
    int effectsPercent = 65;
    bool russian = false;
};
ScreenExpectation settingsOverPause(const SettingsValues& values, int selection);
ScreenExpectation levelUp();
ScreenExpectation barrelChoice();
ScreenExpectation gameOver();

} // namespace e2e
