// Scenes.hpp — game states that benchmarks and renderer tests draw: the start of a night played
// standing still by a hardy player, the moment its first level-up opens, and the peak load (1400 enemies, 300
// projectiles, 2048 pickups, 4 crates and 2 barrels on the Playing screen). Every scene is
// built from fixed seeds through the game's own functions where it has them, so it is the
// same in every run; none needs a backend of its own.
#pragma once

#include "support/GameAccess.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace scenes {

using Game = QuillfernGame;

inline constexpr float frameTime = 1.0f / 60.0f;
inline constexpr std::uint32_t nightSeed = 20240611;

// Health enough for a player standing still to live through the first minutes of a night.
inline constexpr float hardyHealth = 1000.0f;

// A new run in the given world, with the generator seeded so the night is always the same, for a
// hardy player.
inline void startNight(Game& game, Game::World world) {
    QuillfernGameTestAccess a{game};
    game.resetGame();
    a.world() = world;
    a.screen() = Game::Screen::Playing;
    a.randomEngine().seed(nightSeed);
    a.maxHealth() = hardyHealth;
    a.health() = hardyHealth;
}

// The confirm key pressed once, on a frame after one with nothing held.
inline Game::MenuInput confirmPressed() {
    Game::MenuInput input;
    input.confirm = true;
    return input;
}

// Plays frames of the world standing still, until the given time into the night or until the
// screen is one the loop stops on; level-ups and barrel choices are taken with their first
// card unless they are where the loop stops.
inline void playUntil(Game& game, float seconds, Game::Screen stopOn = Game::Screen::End) {
    QuillfernGameTestAccess a{game};
    while (a.runTime() < seconds && a.screen() != stopOn && a.screen() != Game::Screen::End) {
        switch (a.screen()) {
        case Game::Screen::LevelUp:
            game.updateLevelUp(confirmPressed());
            break;
        case Game::Screen::BarrelChoice:
            game.updateBarrelChoice(confirmPressed());
            break;
        case Game::Screen::MainMenu:
        case Game::Screen::WorldSelect:
        case Game::Screen::Playing:
        case Game::Screen::Pause:
        case Game::Screen::Settings:
        case Game::Screen::End:
            game.updateWorld(frameTime);
            break;
        }
    }
}

// Twenty seconds into a night: the first waves around the player on the path.
inline constexpr float earlyNightSeconds = 20.0f;

inline void earlyNight(Game& game, Game::World world) {
    startNight(game, world);
    playUntil(game, earlyNightSeconds);
}

// The first level-up of a night, its cards over the world.
inline void firstLevelUp(Game& game, Game::World world) {
    constexpr float longestWait = 120.0f;
    startNight(game, world);
    playUntil(game, longestWait, Game::Screen::LevelUp);
}

// A game on the Playing screen with the peak load built by the game's own spawn functions
// where it has them, and put back to it on restore().
class PeakScene {
public:
    explicit PeakScene(Game& scene, Game::World world = Game::World::CursedForest) : game(scene) {
        game.resetGame();
        a.world() = world;
        a.screen() = Game::Screen::Playing;
        a.runTime() = peakRunTime;
        a.lastBossWave() = 12;
        a.randomEngine().seed(2024);
        game.updateProgression();
        a.projectileCount() = 3;
        a.pierce() = 2;
        a.attackRange() = 4.0f;
        a.regeneration() = 0.5f;
        spawnEnemies();
        spawnProjectiles();
        dropPickups();
        placeProps();
        save();
    }

    void restore() {
        a.enemies() = saved.enemies;
        a.projectiles() = saved.projectiles;
        a.pickups() = saved.pickups;
        a.crates() = saved.crates;
        a.barrels() = saved.barrels;
        a.playerPosition() = saved.playerPosition;
        a.cameraPosition() = saved.cameraPosition;
        a.health() = saved.health;
        a.maxHealth() = saved.maxHealth;
        a.damage() = saved.damage;
        a.runTime() = saved.runTime;
        a.spawnTimer() = saved.spawnTimer;
        a.attackTimer() = saved.attackTimer;
        a.crateTimer() = saved.crateTimer;
        a.barrelTimer() = saved.barrelTimer;
        a.level() = saved.level;
        a.experience() = saved.experience;
        a.experienceNeeded() = saved.experienceNeeded;
        a.gold() = saved.gold;
        a.kills() = saved.kills;
        a.wave() = saved.wave;
        a.randomEngine() = saved.randomEngine;
        a.screen() = Game::Screen::Playing;
    }

    Game& game;
    QuillfernGameTestAccess a{game};

private:
    static constexpr std::size_t peakEnemies = 1400;
    static constexpr std::size_t peakProjectiles = 300;
    static constexpr std::size_t peakPickups = 2048;
    static constexpr std::size_t peakCrates = 4;
    static constexpr std::size_t peakBarrels = 2;
    // Late in the night, when elites and shooters are common.
    static constexpr float peakRunTime = 530.0f;
    static constexpr float twoPi = 6.2831855f;
    // The view spans 16/9 by 1 screen units either side of the camera, 0.15 screen units a world unit.
    static constexpr float viewHalfWidth = 11.5f;
    static constexpr float viewHalfHeight = 6.4f;

    // The entity arrays and the fields a world step changes, as the scene was built.
    struct Snapshot {
        std::vector<Game::Enemy> enemies;
        std::vector<Game::Projectile> projectiles;
        std::vector<Game::Pickup> pickups;
        std::vector<Game::Crate> crates;
        std::vector<Game::Barrel> barrels;
        Game::Vec2 playerPosition;
        Game::Vec2 cameraPosition;
        float health = 0.0f;
        float maxHealth = 0.0f;
        float damage = 0.0f;
        float runTime = 0.0f;
        float spawnTimer = 0.0f;
        float attackTimer = 0.0f;
        float crateTimer = 0.0f;
        float barrelTimer = 0.0f;
        int level = 0;
        int experience = 0;
        int experienceNeeded = 0;
        int gold = 0;
        int kills = 0;
        int wave = 0;
        std::mt19937 randomEngine;
    };

    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(layout); }

    Game::Vec2 around(float nearest, float farthest) {
        const float distance = std::sqrt(uniform(nearest * nearest, farthest * farthest));
        const float angle = uniform(0.0f, twoPi);
        return {distance * std::cos(angle), distance * std::sin(angle)};
    }

    // A point inside the view around the player, no nearer to it than the given distance:
    // the worst case for drawing, since everything outside the view is skipped.
    Game::Vec2 inView(float nearest) {
        for (;;) {
            const Game::Vec2 point{uniform(-viewHalfWidth, viewHalfWidth), uniform(-viewHalfHeight, viewHalfHeight)};
            if (point.x * point.x + point.y * point.y >= nearest * nearest) {
                return point;
            }
        }
    }

    // The crowd of a late wave all over the view, a great boss among them.
    void spawnEnemies() {
        constexpr std::array kinds{Game::EnemyType::Basic, Game::EnemyType::Basic, Game::EnemyType::Fast,
                                   Game::EnemyType::Heavy};
        game.spawnEnemy(Game::EnemyType::GreatBoss);
        while (a.enemies().size() < peakEnemies) {
            game.spawnEnemyAt(kinds[a.enemies().size() % kinds.size()], inView(1.5f));
        }
    }

    // Half the player's shots fanning out, half hostile shots from the crowd.
    void spawnProjectiles() {
        const auto& enemies = a.enemies();
        for (std::size_t i = 0; a.projectiles().size() < peakProjectiles; ++i) {
            const float angle = uniform(0.0f, twoPi);
            const Game::Vec2 direction{std::cos(angle), std::sin(angle)};
            if (i % 2 == 0) {
                const float flown = uniform(0.0f, 1.8f);
                a.projectiles().push_back({{direction.x * 8.5f * flown, direction.y * 8.5f * flown},
                                           {direction.x * 8.5f, direction.y * 8.5f},
                                           a.damage(),
                                           0.1f,
                                           2.0f - flown,
                                           a.pierce(),
                                           false});
            } else {
                game.spawnBossProjectile(enemies[i % enemies.size()], direction, 2.8f, 1.0f);
            }
        }
    }

    // Loot left lying where the fighting was, out of the pickup range.
    void dropPickups() {
        constexpr std::array kinds{Game::PickupKind::Experience, Game::PickupKind::Experience,
                                   Game::PickupKind::Experience, Game::PickupKind::Gold, Game::PickupKind::Heal};
        for (std::size_t i = 0; i < peakPickups; ++i) {
            a.pickups().push_back({inView(2.5f), kinds[i % kinds.size()], 3, uniform(0.0f, 30.0f)});
        }
    }

    void placeProps() {
        for (std::size_t i = 0; i < peakCrates; ++i) {
            const float health = 10.0f * static_cast<float>(a.wave() - 1) + 45.0f;
            a.crates().push_back({around(7.0f, 10.0f), health, health, 0.38f, uniform(0.0f, twoPi), 0.0f});
        }
        for (std::size_t i = 0; i < peakBarrels; ++i) {
            const float health = 16.0f * static_cast<float>(a.wave() - 1) + 90.0f;
            a.barrels().push_back({around(6.0f, 9.0f), health, health, 0.34f, 0.0f});
        }
    }

    void save() {
        saved = {a.enemies(),          a.projectiles(),    a.pickups(),     a.crates(),     a.barrels(),
                 a.playerPosition(),   a.cameraPosition(), a.health(),      a.maxHealth(),  a.damage(),
                 a.runTime(),          a.spawnTimer(),     a.attackTimer(), a.crateTimer(), a.barrelTimer(),
                 a.level(),            a.experience(),     a.experienceNeeded(), a.gold(),  a.kills(),
                 a.wave(),             a.randomEngine()};
    }

    std::mt19937 layout{7};
    Snapshot saved;
};

} // namespace scenes
