// Menus.cpp — the logic of the main menu, the world select, the pause menu and the end screen
// with its revive, and resetGame, which starts every run.
#include "QuillfernGame.hpp"

#include <algorithm>
#include <vector>

namespace {

constexpr int mainMenuItems = 3;
constexpr int worldItems = 2;
constexpr int pauseItems = 5;
constexpr int victoryItems = 2;
constexpr int defeatItems = 3;

constexpr int reviveCostStep = 500;
// Enemies already touching the revived player cannot hurt by contact for this long.
constexpr float reviveContactGrace = 2.0f;
constexpr float refusedVolumeFactor = 0.5f;

// One step back on `previous`, then one step on along the list on `next`, wrapping around;
// both may fire in the same frame and then cancel out.
void stepSelection(int& selection, int count, bool previous, bool next) {
    if (previous) {
        selection = (selection + count - 1) % count;
    }
    if (next) {
        selection = (selection + 1) % count;
    }
}

enum class EndAction { Revive, PlayAgain, MainMenu };

// A victory offers "PLAY AGAIN" and "MAIN MENU"; a defeat puts the revive before them. Any
// selection outside the list leads to the main menu.
EndAction endAction(bool won, int selection) {
    if (won) {
        return selection == 0 ? EndAction::PlayAgain : EndAction::MainMenu;
    }
    switch (selection) {
    case 0:
        return EndAction::Revive;
    case 1:
        return EndAction::PlayAgain;
    default:
        return EndAction::MainMenu;
    }
}

} // namespace

void QuillfernGame::updateMainMenu(const MenuInput& input) {
    stepSelection(mainMenuSelection, mainMenuItems, input.up, input.down);
    if (!input.confirm) {
        return;
    }
    switch (mainMenuSelection) {
    case 0:
        screen = Screen::WorldSelect;
        worldSelection = static_cast<int>(world);
        break;
    case 1:
        settingsSelection = 0;
        screen = Screen::Settings;
        returnScreen = Screen::MainMenu;
        break;
    default:
        closeRequested = true;
        break;
    }
}

void QuillfernGame::updateWorldSelect(const MenuInput& input) {
    stepSelection(worldSelection, worldItems, input.left || input.up, input.right || input.down);
    if (input.back) {
        screen = Screen::MainMenu;
    } else if (input.confirm) {
        world = static_cast<World>(worldSelection);
        resetGame();
        screen = Screen::Playing;
    }
}

void QuillfernGame::updatePause(const MenuInput& input) {
    stepSelection(pauseSelection, pauseItems, input.up, input.down);
    if (input.back) {
        screen = Screen::Playing;
        return;
    }
    if (!input.confirm) {
        return;
    }
    switch (pauseSelection) {
    case 0:
        screen = Screen::Playing;
        break;
    case 1:
        resetGame();
        screen = Screen::Playing;
        break;
    case 2:
        settingsSelection = 0;
        screen = Screen::Settings;
        returnScreen = Screen::Pause;
        break;
    case 3:
        screen = Screen::MainMenu;
        break;
    case 4:
        closeRequested = true;
        break;
    default:
        break;
    }
}

void QuillfernGame::updateEnd(const MenuInput& input) {
    stepSelection(endSelection, won ? victoryItems : defeatItems, input.up, input.down);
    if (!input.confirm) {
        if (input.back) {
            screen = Screen::MainMenu;
        }
        return;
    }
    switch (endAction(won, endSelection)) {
    case EndAction::Revive: {
        const int cost = reviveCostStep * (revivesUsed + 1);
        if (cost > gold) {
            kelvo::AudioEngine::play(hurtClip, refusedVolumeFactor * effectsVolume);
            return;
        }
        revivesUsed += 1;
        gold -= cost;
        health = 0.5f * maxHealth;
        // The one removal that keeps the order of what remains.
        std::erase_if(projectiles, [](const Projectile& projectile) { return projectile.hostile; });
        for (Enemy& enemy : enemies) {
            enemy.contactCooldown = std::max(enemy.contactCooldown, reviveContactGrace);
        }
        attackTimer = 0.0f;
        screen = Screen::Playing;
        kelvo::AudioEngine::play(rewardClip, effectsVolume);
        break;
    }
    case EndAction::PlayAgain:
        resetGame();
        screen = Screen::Playing;
        break;
    case EndAction::MainMenu:
        screen = Screen::MainMenu;
        break;
    }
}

void QuillfernGame::resetGame() {
    playerPosition = {0.0f, 0.0f};
    health = 100.0f;
    maxHealth = 100.0f;
    moveSpeed = 3.1f;
    pickupRange = 1.2f;
    attackRange = 1.8f;
    damage = 18.0f;
    attackRate = 1.8f;
    accuracy = 0.75f;
    regeneration = 0.0f;
    critChance = 0.05f;
    critMultiplier = 2.0f;
    projectileCount = 1;
    pierce = 0;
    runTime = 0.0f;
    spawnTimer = 0.4f;
    attackTimer = 0.2f;
    magnetTimer = 0.0f;
    crateTimer = 12.0f;
    barrelTimer = 38.0f;
    furyTimer = 0.0f;
    hasteTimer = 0.0f;
    leechTimer = 0.0f;
    level = 1;
    experience = 0;
    experienceNeeded = 10;
    gold = 0;
    rerollsUsed = 0;
    revivesUsed = 0;
    kills = 0;
    wave = 1;
    lastBossWave = 0;
    finalBossActive = false;
    won = false;
    playerMoving = false;
    facing = Facing::Down;

    // Emptied, not released: the room reserved at start-up is kept for the next run.
    enemies.clear();
    projectiles.clear();
    pickups.clear();
    crates.clear();
    barrels.clear();

    cameraPosition = playerPosition;
}
