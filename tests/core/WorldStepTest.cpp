// WorldStepTest.cpp — the world step's own parts: run clock, timers, regeneration, player
// movement and facing, the camera follow and death; and the order of its steps, each pinned by
// what one step leaves for the next to see. The world starts empty with every spawn and attack
// timer far from 0, so only what a test adds takes part.
#include "HeldKeys.hpp"
#include "core/SpawningDraws.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using kelvo::Key;
using Facing = QuillfernGame::Facing;
using Screen = QuillfernGame::Screen;
using Vec2 = QuillfernGame::Vec2;

constexpr float farAway = 1.0e6f;
constexpr float diagonal = 0.70710677f;

class WorldStep : public testing::Test {
protected:
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        game.resetGame();
        a.screen() = Screen::Playing;
        a.spawnTimer() = farAway;
        a.crateTimer() = farAway;
        a.barrelTimer() = farAway;
        a.attackTimer() = farAway;
    }
    void TearDown() override { kelvo::headless::releaseAllKeys(); }

    // The weapon fires in the next step, straight and without critical hits.
    void readyTheWeapon() {
        a.accuracy() = 1.0f;
        a.critChance() = 0.0f;
        a.attackTimer() = 0.0f;
    }

    // A standing enemy of 50 health.
    QuillfernGame::Enemy& addEnemy(Vec2 position, float radius) {
        QuillfernGame::Enemy enemy;
        enemy.position = position;
        enemy.health = 50.0f;
        enemy.maxHealth = 50.0f;
        enemy.radius = radius;
        a.enemies().push_back(enemy);
        return a.enemies().back();
    }

    QuillfernGame game;
    QuillfernGameTestAccess a{game};
};

struct MoveCase {
    const char* name;
    Keys held;
    Vec2 position;
    bool moving;
    Facing facing;
};

TEST_F(WorldStep, HeldKeysMoveAndTurnThePlayer) {
    const MoveCase cases[] = {
        {"NoKey", {}, {0.0f, 0.0f}, false, Facing::Left},
        {"W", {Key::W}, {0.0f, 1.0f}, true, Facing::Up},
        {"UpArrow", {Key::Up}, {0.0f, 1.0f}, true, Facing::Up},
        {"S", {Key::S}, {0.0f, -1.0f}, true, Facing::Down},
        {"DownArrow", {Key::Down}, {0.0f, -1.0f}, true, Facing::Down},
        {"A", {Key::A}, {-1.0f, 0.0f}, true, Facing::Left},
        {"LeftArrow", {Key::Left}, {-1.0f, 0.0f}, true, Facing::Left},
        {"D", {Key::D}, {1.0f, 0.0f}, true, Facing::Right},
        {"RightArrow", {Key::Right}, {1.0f, 0.0f}, true, Facing::Right},
        {"BothKeysOfOneSide", {Key::A, Key::Left}, {-1.0f, 0.0f}, true, Facing::Left},
        {"UpRightFacesUp", {Key::W, Key::D}, {diagonal, diagonal}, true, Facing::Up},
        {"UpLeftFacesUp", {Key::Up, Key::A}, {-diagonal, diagonal}, true, Facing::Up},
        {"DownLeftFacesDown", {Key::S, Key::A}, {-diagonal, -diagonal}, true, Facing::Down},
        {"DownRightFacesDown", {Key::Down, Key::Right}, {diagonal, -diagonal}, true, Facing::Down},
        {"LeftAndRightCancel", {Key::A, Key::D}, {0.0f, 0.0f}, false, Facing::Left},
        {"LeftArrowAndDCancel", {Key::Left, Key::D}, {0.0f, 0.0f}, false, Facing::Left},
        {"UpAndDownCancel", {Key::Up, Key::S}, {0.0f, 0.0f}, false, Facing::Left},
        {"AllFourCancel", {Key::W, Key::A, Key::S, Key::D}, {0.0f, 0.0f}, false, Facing::Left},
        {"CancelledPairLeavesTheOther", {Key::W, Key::S, Key::D}, {1.0f, 0.0f}, true, Facing::Right},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.playerPosition() = {0.0f, 0.0f};
        a.moveSpeed() = 2.0f;
        a.facing() = Facing::Left;
        a.playerMoving() = !c.moving;
        holdOnly(c.held);
        game.updatePlayer(0.5f);
        EXPECT_EQ(a.playerPosition().x, c.position.x);
        EXPECT_EQ(a.playerPosition().y, c.position.y);
        EXPECT_EQ(a.playerMoving(), c.moving);
        EXPECT_EQ(a.facing(), c.facing);
    }
}

TEST_F(WorldStep, HasteMovesFurtherWhileItLasts) {
    a.moveSpeed() = 2.0f;
    a.hasteTimer() = 10.0f;
    holdOnly({Key::D});
    game.updateWorld(0.5f);
    EXPECT_EQ(a.playerPosition().x, 1.35f);

    // A haste that runs out in this step no longer counts for its movement.
    a.playerPosition() = {0.0f, 0.0f};
    a.hasteTimer() = 0.25f;
    game.updateWorld(0.5f);
    EXPECT_EQ(a.playerPosition().x, 1.0f);
}

struct TimerCase {
    float before;
    float dt;
    float after;
};

TEST_F(WorldStep, TimedEffectsCountDownAndStopAtZero) {
    const TimerCase cases[] = {
        {0.01f, 0.016f, 0.0f}, {0.016f, 0.016f, 0.0f}, {1.0f, 0.25f, 0.75f}, {0.0f, 0.016f, 0.0f}, {5.0f, 0.0f, 5.0f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " - " << c.dt);
        a.magnetTimer() = c.before;
        a.furyTimer() = c.before;
        a.hasteTimer() = c.before;
        a.leechTimer() = c.before;
        game.updateWorld(c.dt);
        EXPECT_EQ(a.magnetTimer(), c.after);
        EXPECT_EQ(a.furyTimer(), c.after);
        EXPECT_EQ(a.hasteTimer(), c.after);
        EXPECT_EQ(a.leechTimer(), c.after);
    }
}

// The timed effects run down first: a buff that ends within the step counts for none of it.
TEST_F(WorldStep, ABuffEndingWithinTheStepDoesNotCountInIt) {
    readyTheWeapon();
    a.furyTimer() = 0.05f;
    a.leechTimer() = 0.05f;
    a.health() = 50.0f;
    addEnemy({1.5f, 0.0f}, 0.25f);
    a.projectiles().push_back({{1.5f, 0.0f}, {0.0f, 0.0f}, 18.0f, 0.1f, 2.0f, 0, false});

    game.updateWorld(0.1f);

    EXPECT_EQ(a.enemies()[0].health, 32.0f);
    EXPECT_EQ(a.health(), 50.0f); // no Leech
    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_EQ(a.projectiles()[0].damage, 18.0f); // no Fury
}

TEST_F(WorldStep, RunClockAdvancesAlsoAfterTheFinalBossArrived) {
    game.updateWorld(0.5f);
    EXPECT_EQ(a.runTime(), 0.5f);

    a.runTime() = 600.0f;
    a.wave() = 16;
    a.finalBossActive() = true;
    game.updateWorld(0.5f);
    EXPECT_EQ(a.runTime(), 600.5f);
    game.updateWorld(0.5f);
    EXPECT_EQ(a.runTime(), 601.0f);
}

TEST_F(WorldStep, NothingSpawnsOnceTheFinalBossHasArrived) {
    a.runTime() = 600.0f;
    a.wave() = 16;
    a.finalBossActive() = true;
    a.spawnTimer() = 0.05f;
    a.crateTimer() = 0.05f;
    a.barrelTimer() = 0.05f;
    game.updateWorld(0.1f);
    EXPECT_EQ(a.spawnTimer(), 0.05f);
    EXPECT_EQ(a.crateTimer(), 0.05f);
    EXPECT_EQ(a.barrelTimer(), 0.05f);
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
}

// The player moves first; a crate then spawns around the new position; a shooter then aims at
// it and fires after the crate's draws; the projectile step of the same frame moves the shot.
TEST_F(WorldStep, StepsRunInTheirFixedOrder) {
    a.moveSpeed() = 2.0f;
    a.crateTimer() = 0.0f;
    QuillfernGame::Enemy shooter;
    shooter.type = QuillfernGame::EnemyType::Basic;
    shooter.position = {4.0f, 3.0f};
    shooter.speed = 1.0f;
    shooter.damage = 10.0f;
    shooter.radius = 0.25f;
    shooter.shooter = true;
    shooter.specialTimer = farAway;
    a.enemies().push_back(shooter);

    std::mt19937 replayed = a.randomEngine();
    const float distance = spawning_draws::replay(replayed, 7.0f, 10.0f);
    const float angle = spawning_draws::replay(replayed, 0.0f, 6.2831855f);
    replayed.discard(2); // the crate's phase and its next timer
    const float nextShot = spawning_draws::replay(replayed, 1.8f, 2.5f);

    holdOnly({Key::D});
    game.updateWorld(0.5f);

    EXPECT_EQ(a.playerPosition().x, 1.0f);
    ASSERT_EQ(a.crates().size(), 1u);
    EXPECT_EQ(a.crates()[0].position.x, 1.0f + distance * std::cos(angle));
    EXPECT_EQ(a.crates()[0].position.y, 0.0f + distance * std::sin(angle));
    EXPECT_EQ(a.enemies()[0].position.x, 4.0f); // within 5.2 units of the moved player: it holds
    EXPECT_EQ(a.enemies()[0].shotTimer, nextShot);
    ASSERT_EQ(a.projectiles().size(), 1u);
    const QuillfernGame::Projectile& shot = a.projectiles()[0];
    const float aim = -3.0f / std::sqrt(18.0f);
    EXPECT_FLOAT_EQ(shot.velocity.x, aim * 2.8f);
    EXPECT_FLOAT_EQ(shot.velocity.y, aim * 2.8f);
    EXPECT_FLOAT_EQ(shot.position.x, 4.0f + aim * 2.8f * 0.5f);
    EXPECT_FLOAT_EQ(shot.position.y, 3.0f + aim * 2.8f * 0.5f);
    EXPECT_EQ(shot.life, 6.5f);
}

// The wave's boss is placed before the player moves, around the position the step began at,
// and then takes its first step of the enemies' move.
TEST_F(WorldStep, ABossArrivesAroundWhereThePlayerStoodBeforeMoving) {
    a.moveSpeed() = 50.0f;
    a.playerPosition() = {1.0f, -1.0f};
    a.runTime() = 79.99f;
    std::mt19937 replayed = a.randomEngine();
    const float distance = spawning_draws::replay(replayed, 12.0f, 14.0f);
    const float angle = spawning_draws::replay(replayed, 0.0f, 6.2831855f);
    const Vec2 arrival{1.0f + distance * std::cos(angle), -1.0f + distance * std::sin(angle)};

    holdOnly({Key::D});
    game.updateWorld(0.02f);

    EXPECT_EQ(a.playerPosition().x, 2.0f);
    ASSERT_EQ(a.enemies().size(), 1u);
    const QuillfernGame::Enemy& boss = a.enemies()[0];
    EXPECT_EQ(boss.type, QuillfernGame::EnemyType::Boss);
    EXPECT_NEAR(std::sqrt(QuillfernGame::distanceSquared(boss.position, arrival)), boss.speed * 0.02f, 1e-5f);
}

// The enemies move before the weapon looks for a target: one that steps into range is shot at
// in that same step.
TEST_F(WorldStep, AnEnemyThatStepsIntoRangeIsShotAtInThatStep) {
    readyTheWeapon();
    addEnemy({0.0f, 1.9f}, 0.2f).speed = 10.0f; // the attack range is 1.8

    game.updateWorld(0.02f);

    EXPECT_EQ(a.enemies()[0].position.y, 1.7f);
    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_GT(a.projectiles()[0].velocity.y, 8.4f);
}

// A volley fired in a step has already flown for that step: the attack runs before the
// projectile step.
TEST_F(WorldStep, AVolleyMovesInTheStepThatFiresIt) {
    readyTheWeapon();
    addEnemy({1.5f, 0.0f}, 0.25f);

    game.updateWorld(0.1f);

    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_EQ(a.projectiles()[0].position.x, 8.5f * 0.1f);
    EXPECT_EQ(a.projectiles()[0].position.y, 0.0f);
    EXPECT_EQ(a.projectiles()[0].life, 2.0f - 0.1f);
}

// The pickups step comes after the projectiles: the orb of this step's kill is already drawn in.
TEST_F(WorldStep, AnOrbDroppedByAKillIsPulledInTheSameStep) {
    addEnemy({1.5f, 0.0f}, 0.3f).health = 5.0f;
    a.projectiles().push_back({{1.5f, 0.0f}, {0.0f, 0.0f}, 18.0f, 0.1f, 2.0f, 0, false});

    game.updateWorld(0.02f);

    EXPECT_EQ(a.kills(), 1);
    const auto orb = std::find_if(a.pickups().begin(), a.pickups().end(), [](const QuillfernGame::Pickup& p) {
        return p.kind == QuillfernGame::PickupKind::Experience;
    });
    ASSERT_NE(orb, a.pickups().end());
    EXPECT_EQ(orb->age, 0.02f);
    EXPECT_LT(orb->position.x, 1.5f);
    EXPECT_EQ(orb->position.y, 0.0f);
}

// The wave is worked out before spawning: a group due in the step that crosses 40 seconds is a
// wave-2 group, with the wave-2 interval and wave-2 enemies.
TEST_F(WorldStep, TheGroupDueInTheStepThatCrossesFortySecondsBelongsToWaveTwo) {
    a.runTime() = 39.99f;
    a.spawnTimer() = 0.01f;

    game.updateWorld(0.02f);

    EXPECT_EQ(a.wave(), 2);
    EXPECT_NEAR(a.spawnTimer(), 1.0273973f, 1e-6f); // 1.05 / 1.022
    ASSERT_EQ(a.enemies().size(), 1u);
    const QuillfernGame::Enemy& enemy = a.enemies()[0];
    const float baseHealth = enemy.type == QuillfernGame::EnemyType::Heavy  ? 85.0f
                             : enemy.type == QuillfernGame::EnemyType::Fast ? 18.0f
                                                                             : 28.0f;
    EXPECT_FLOAT_EQ(enemy.maxHealth, baseHealth * 1.12f * 1.035f);
}

// Regeneration is capped before the enemies hit: a full-health player hit for 10 ends the step
// 10 below the maximum, not with the regeneration added on top of the hit.
TEST_F(WorldStep, RegenerationIsCappedBeforeContactDamage) {
    a.regeneration() = 1.5f;
    addEnemy({0.3f, 0.0f}, 0.25f).damage = 10.0f;

    game.updateWorld(0.5f);

    EXPECT_EQ(a.health(), 90.0f);
}

struct RegenerationCase {
    float health;
    float maxHealth;
    float regeneration;
    float dt;
    float after;
};

TEST_F(WorldStep, RegenerationIsCappedAtMaximumHealth) {
    const RegenerationCase cases[] = {
        {50.0f, 100.0f, 0.5f, 2.0f, 51.0f},
        {99.5f, 100.0f, 1.0f, 1.0f, 100.0f},
        {120.0f, 100.0f, 0.0f, 0.1f, 100.0f},
        {100.0f, 100.0f, 1.5f, 0.5f, 100.0f},
    };
    for (const RegenerationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " + " << c.regeneration << " x " << c.dt);
        a.health() = c.health;
        a.maxHealth() = c.maxHealth;
        a.regeneration() = c.regeneration;
        game.updateWorld(c.dt);
        EXPECT_EQ(a.health(), c.after);
    }
}

struct CameraCase {
    const char* name;
    Vec2 player;
    Vec2 camera;
    float dt;
    Vec2 after;
};

TEST_F(WorldStep, CameraClosesItsDistanceByOneMinusExpOfMinusNineDt) {
    const CameraCase cases[] = {
        {"NoTimeNoMove", {10.0f, -4.0f}, {3.0f, -2.0f}, 0.0f, {3.0f, -2.0f}},
        {"OneFrame", {10.0f, -4.0f}, {0.0f, 0.0f}, 1.0f / 60.0f, {1.39292f, -0.557168f}},
        {"HalfSecondFromAnOffset", {10.0f, -4.0f}, {2.0f, 2.0f}, 0.5f, {9.911128f, -3.933346f}},
        {"VeryLongStepLandsOnThePlayer", {10.0f, -4.0f}, {0.0f, 0.0f}, 100.0f, {10.0f, -4.0f}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.playerPosition() = c.player;
        a.cameraPosition() = c.camera;
        game.updateCamera(c.dt);
        EXPECT_FLOAT_EQ(a.cameraPosition().x, c.after.x);
        EXPECT_FLOAT_EQ(a.cameraPosition().y, c.after.y);
    }
}

TEST_F(WorldStep, CameraEasingDoesNotDependOnHowTimeIsSplit) {
    a.playerPosition() = {10.0f, 0.0f};
    for (int step = 0; step < 10; ++step) {
        game.updateWorld(0.01f);
    }
    EXPECT_NEAR(a.cameraPosition().x, 10.0f - 10.0f * std::exp(-0.9f), 1e-4f);
    EXPECT_EQ(a.playerPosition().x, 10.0f);
}

TEST_F(WorldStep, CameraFollowsThePlayersNewPosition) {
    a.moveSpeed() = 2.0f;
    holdOnly({Key::D});
    game.updateWorld(0.5f);
    EXPECT_FLOAT_EQ(a.cameraPosition().x, 1.0f - std::exp(-4.5f));
    EXPECT_EQ(a.cameraPosition().y, 0.0f);
}

struct DeathCase {
    const char* name;
    float health;
    Screen screenSetEarlierInTheStep;
    bool won;
    Screen screen;
    float healthAfter;
};

TEST_F(WorldStep, HealthGoneEndsTheRunAtTheEndOfTheStep) {
    const DeathCase cases[] = {
        {"BelowZero", -3.0f, Screen::Playing, false, Screen::End, 0.0f},
        {"ExactlyZero", 0.0f, Screen::Playing, false, Screen::End, 0.0f},
        {"StillAlive", 0.001f, Screen::Playing, false, Screen::Playing, 0.001f},
        {"OverridesALevelUp", -1.0f, Screen::LevelUp, false, Screen::End, 0.0f},
        {"KeepsAVictory", -1.0f, Screen::End, true, Screen::End, 0.0f},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.health() = c.health;
        a.screen() = c.screenSetEarlierInTheStep;
        a.won() = c.won;
        a.endSelection() = 2;
        game.updateWorld(0.0f);
        EXPECT_EQ(a.screen(), c.screen);
        EXPECT_EQ(a.health(), c.healthAfter);
        EXPECT_EQ(a.won(), c.won);
        EXPECT_EQ(a.endSelection(), c.screen == Screen::End ? 0 : 2);
    }
}

} // namespace
