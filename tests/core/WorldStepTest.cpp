// WorldStepTest.cpp — the world step's own parts: run clock, timers, regeneration, player
// movement and facing, the camera follow and death. The world is kept empty and every spawn
// and attack timer far from 0, so the steps of the simulation in between change nothing.
#include "HeldKeys.hpp"
#include "core/SpawningDraws.hpp"

#include <gtest/gtest.h>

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
