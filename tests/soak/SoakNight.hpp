// SoakNight.hpp — whole nights played headless by a simple bot through the real frame update:
// it walks with held keys, changing direction now and then, takes level-up cards and barrel
// buffs, sometimes buys a reroll or a revive when it has the gold, and checks the invariants
// after every frame until the night ends in victory or defeat.
#pragma once

#include "support/GameAccess.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace soak {

// The player's starting stats for a night, on top of whatever the bot's cards add.
enum class Build {
    Ordinary, // the stats of a new run
    Wealthy,  // a new run's stats with gold for rerolls and revives
    Hardy,    // tougher and harder-hitting, so the night lasts into the later waves
    Mighty,   // strong enough to see the dawn and kill the final boss
    Siege,    // cannot be hurt and does not shoot until dawn, so the enemies pile up to the cap
};

struct NightPlan {
    std::uint32_t seed = 0;
    QuillfernGame::World world = QuillfernGame::World::CursedForest;
    Build build = Build::Ordinary;
    float frameTime = 1.0f / 60.0f; // the frame time the jitter varies around
    float jitter = 0.2f;            // each frame time lies within frameTime × (1 ± jitter)
};

struct NightResult {
    bool ended = false; // reached the end screen without a revive to buy
    bool won = false;
    std::string failure; // the first broken invariant, with the frame and the state around it
    std::int64_t frames = 0;
    float runTime = 0.0f;
    int kills = 0;
    int level = 0;
    int revives = 0;
    int rerolls = 0;
    int wave = 0;
    std::size_t mostEnemies = 0;
    std::size_t mostProjectiles = 0;
    std::size_t mostPickups = 0;
};

// Called after every frame of a night, once its invariants were checked; it may read the game
// but must not change it.
using FrameObserver = std::function<void(QuillfernGameTestAccess&)>;

// Plays one night from the screen the game is on (main menu, world select or the end screen of
// the previous night) to its end; the game's generator is seeded from the plan when the run
// starts, so a night depends on its plan alone.
NightResult playNight(QuillfernGame& game, const NightPlan& plan, const FrameObserver& afterFrame = {});

std::string describe(const NightPlan& plan);

} // namespace soak
