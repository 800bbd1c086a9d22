// WavesTest.cpp — the wave clock, the boss of every third wave and the final boss at dawn.
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

using Type = QuillfernGame::EnemyType;
using World = QuillfernGame::World;

// GoogleTest builds a new fixture for each test, so every test starts with its own game. The game
// must stay declared before the accessor, which is initialised from it.
class WavesTest : public ::testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        // A position away from the origin makes the distance checks fail if a boss is placed
        // around the origin and not around the player.
        a.playerPosition() = {1.0f, 2.0f};
        a.effectsVolume() = 0.4f;
        kelvo::headless::clearRecords();
    }

    // Counts the sounds recorded since the last clear and also checks each one, so a sound with
    // another clip or volume fails the calling test.
    int bossSounds() {
        int count = 0;
        for (const kelvo::headless::PlayedSound& sound : kelvo::headless::playedSounds()) {
            EXPECT_EQ(sound.clip, &a.bossClip());
            EXPECT_EQ(sound.volume, 0.4f);
            ++count;
        }
        return count;
    }
};

// The first two fields are the state before the step, the last two the expected outcome; an empty
// boss means that none arrives.
struct ScheduleCase {
    float runTime;
    int lastBossWave;
    int wave;
    std::optional<Type> boss;
};

// Waves last 40 seconds and count from 1: 79.99 s is still wave 2, 80 s is wave 3 and 200 s is
// wave 6. Boss waves alternate between the types, with Boss on 3, 9 and 15 and GreatBoss on 6 and
// 12.
TEST_F(WavesTest, BossComesOnTheFirstStepOfEveryThirdWave) {
    const ScheduleCase cases[] = {
        {0.0f, 0, 1, std::nullopt},      {79.99f, 0, 2, std::nullopt},      {80.0f, 0, 3, Type::Boss},
        {120.0f, 3, 4, std::nullopt},    {200.0f, 3, 6, Type::GreatBoss},   {320.0f, 6, 9, Type::Boss},
        {440.0f, 9, 12, Type::GreatBoss}, {559.99f, 12, 14, std::nullopt}, {560.0f, 12, 15, Type::Boss},
    };
    for (const ScheduleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "runTime " << c.runTime);
        a.enemies().clear();
        kelvo::headless::clearRecords();
        a.runTime() = c.runTime;
        a.lastBossWave() = c.lastBossWave;
        game.updateProgression();
        EXPECT_EQ(a.wave(), c.wave);
        if (!c.boss) {
            EXPECT_TRUE(a.enemies().empty());
            EXPECT_EQ(a.lastBossWave(), c.lastBossWave);
            EXPECT_EQ(bossSounds(), 0);
            continue;
        }
        ASSERT_EQ(a.enemies().size(), 1u);
        const QuillfernGame::Enemy& boss = a.enemies()[0];
        EXPECT_EQ(boss.type, *c.boss);
        EXPECT_FALSE(boss.finalBoss);
        // The helper returns a squared distance, hence the root; the small margins below absorb
        // rounding from placing the boss and measuring back.
        const float distance = std::sqrt(QuillfernGame::distanceSquared(boss.position, a.playerPosition()));
        EXPECT_GE(distance, 12.0f - 1e-4f);
        EXPECT_LE(distance, 14.0f + 1e-4f);
        EXPECT_EQ(a.lastBossWave(), c.wave);
        EXPECT_EQ(bossSounds(), 1);
    }
}

// Both times fall in wave 3. The first step records that wave as the last boss wave, which keeps
// the second from spawning again.
TEST_F(WavesTest, StepAfterTheBossArrivalBringsNoSecond) {
    a.runTime() = 80.0f;
    game.updateProgression();
    a.runTime() = 80.016f;
    game.updateProgression();
    EXPECT_EQ(a.wave(), 3);
    EXPECT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(bossSounds(), 1);
}

TEST_F(WavesTest, BossIgnoresTheCapOnLiveEnemies) {
    a.enemies().assign(1400, QuillfernGame::Enemy{});
    a.runTime() = 200.0f;
    game.updateProgression();
    ASSERT_EQ(a.enemies().size(), 1401u);
    EXPECT_EQ(a.enemies().back().type, Type::GreatBoss);
}

struct FinalBossCase {
    World world;
    float healthFactor;
    float damageFactor;
};

TEST_F(WavesTest, FinalBossClearsTheFieldKeepsPickupsAndIsScaledByWorld) {
    const FinalBossCase cases[] = {{World::CursedForest, 2.0f, 1.25f}, {World::AshWastes, 2.4f, 1.45f}};
    for (const FinalBossCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << static_cast<int>(c.world));
        a.world() = c.world;
        // Cleared for each world, because an active final boss would keep the second case from
        // spawning its own.
        a.finalBossActive() = false;
        a.enemies().clear();
        kelvo::headless::clearRecords();

        // The same spawn at wave 16 from the same generator state, before the final scaling.
        const std::mt19937 start = a.randomEngine();
        a.wave() = 16;
        game.spawnEnemy(Type::GreatBoss);
        // A copy, not a reference: the enemy list is refilled below, which would invalidate a
        // reference into it.
        const QuillfernGame::Enemy plain = a.enemies().back();
        // Rewinding the generator lets the real arrival draw the same numbers as the plain spawn,
        // so the positions can be compared exactly.
        a.randomEngine() = start;

        a.wave() = 15;
        a.runTime() = 600.25f;
        a.enemies().assign(3, QuillfernGame::Enemy{});
        a.projectiles().assign(2, QuillfernGame::Projectile{});
        a.crates().assign(1, QuillfernGame::Crate{});
        a.barrels().assign(1, QuillfernGame::Barrel{});
        a.pickups().assign(2, QuillfernGame::Pickup{});
        game.updateProgression();

        // The clock had overshot to 600.25 and is set back to exactly 600.
        EXPECT_EQ(a.runTime(), 600.0f);
        EXPECT_EQ(a.wave(), 16);
        EXPECT_TRUE(a.finalBossActive());
        EXPECT_TRUE(a.projectiles().empty());
        EXPECT_TRUE(a.crates().empty());
        EXPECT_TRUE(a.barrels().empty());
        EXPECT_EQ(a.pickups().size(), 2u);
        ASSERT_EQ(a.enemies().size(), 1u);
        const QuillfernGame::Enemy& boss = a.enemies()[0];
        EXPECT_EQ(boss.type, Type::GreatBoss);
        EXPECT_TRUE(boss.finalBoss);
        EXPECT_EQ(boss.position.x, plain.position.x);
        EXPECT_EQ(boss.position.y, plain.position.y);
        EXPECT_EQ(boss.health, plain.health * c.healthFactor);
        EXPECT_EQ(boss.maxHealth, boss.health);
        EXPECT_EQ(boss.damage, plain.damage * c.damageFactor);
        EXPECT_EQ(boss.radius, plain.radius * 1.22f);
        // The records were cleared before the plain spawn, so the single sound comes from the
        // progression step and not from spawnEnemy.
        EXPECT_EQ(bossSounds(), 1);
    }
}

TEST_F(WavesTest, WorldStepThatPassesDawnSpawnsNothingButTheFinalBoss) {
    a.runTime() = 599.99f;
    a.spawnTimer() = 0.0f;
    a.crateTimer() = 0.0f;
    a.barrelTimer() = 0.0f;
    // The step takes the clock from 599.99 to 600.01, past dawn, while the zeroed timers make
    // ordinary spawns due in the same step.
    game.updateWorld(0.02f);
    EXPECT_TRUE(a.finalBossActive());
    ASSERT_EQ(a.enemies().size(), 1u);
    EXPECT_TRUE(a.enemies()[0].finalBoss);
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
}

TEST_F(WavesTest, NothingMoreHappensAfterTheFinalBossHasArrived) {
    a.runTime() = 600.0f;
    game.updateProgression();
    kelvo::headless::clearRecords();
    a.runTime() = 612.5f;
    game.updateProgression();
    // The clock is held at 600 only on arrival; afterwards it runs on, and 612.5 s stays as it is.
    EXPECT_EQ(a.runTime(), 612.5f);
    EXPECT_EQ(a.wave(), 16);
    EXPECT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(bossSounds(), 0);
}

} // namespace
