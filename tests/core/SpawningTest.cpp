// SpawningTest.cpp — enemies as spawnEnemyAt builds them, and the spawning step: groups,
// their pace and kinds, the cap on live enemies, crates and barrels.
#include "support/GameAccess.hpp"
#include "core/SpawningDraws.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <span>

namespace {

using Type = QuillfernGame::EnemyType;
using World = QuillfernGame::World;
using spawning_draws::replay;
using spawning_draws::steerDraws;

// Checks how single enemies are built and how the timed spawning step behaves, by controlling or
// predicting the random draws both consume. A test either steers the game's engine to a point
// where the next draws meet a condition, or copies the engine beforehand and replays the copy to
// learn the values to expect. SpawningTest spawns enemies directly; SpawningStepTest extends it
// and runs updateSpawning with distant timers, so that a test wakes just the spawner it studies.
// Steering or copying must come right before the call under test, since a draw in between would
// shift the values.
constexpr float twoPi = 6.2831855f;

// Draws of one spawnEnemyAt of a common kind: variant, phase, elite, shooter, first shot.
constexpr std::size_t variantDraw = 0;
constexpr std::size_t phaseDraw = 1;
constexpr std::size_t eliteDraw = 2;
// The first shot is drawn only after a shooter hit, so a steering window of four draws ends here.
constexpr std::size_t shooterDraw = 3;

class SpawningTest : public ::testing::Test {
protected:
    // The game is declared before the access object because members are constructed in that order
    // and the access object is built from the game.
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    // The next draws avoid every elite and shooter roll.
    void steerPlain() {
        // A failed assertion leaves just this helper, not the calling test, which would then go on
        // with an unsteered engine. The limit of 0.9 lies well above the highest chances used in
        // this file, 0.5 for a shooter and somewhat over 0.2 for an elite.
        ASSERT_TRUE(steerDraws(a.randomEngine(), 4, [](std::span<const float> d) {
            return d[eliteDraw] >= 0.9f && d[shooterDraw] >= 0.9f;
        }));
    }

    // Wave and world are set first because the enemy's values are scaled from them during the
    // spawn. The result refers into the game's enemy list, so copy it if it must outlive the next
    // change to that list.
    const QuillfernGame::Enemy& spawn(Type type, int wave, World world) {
        a.wave() = wave;
        a.world() = world;
        game.spawnEnemyAt(type, {1.5f, -2.0f});
        return a.enemies().back();
    }

    float distanceToPlayer(QuillfernGame::Vec2 p) {
        return std::sqrt(QuillfernGame::distanceSquared(p, a.playerPosition()));
    }
};

// Expected values of a plain enemy. The two Basic rows at wave 1 show the world factors alone: in
// the ash wastes health is 28 × 1.45 = 40.6, speed 1.05 × 1.16 = 1.218 and damage 6.35 × 1.3 =
// 8.255.
struct StatsCase {
    Type type;
    int wave;
    World world;
    float health;
    float speed;
    float damage;
    float radius;
    float shotTimer;
    float specialTimer;
};

TEST_F(SpawningTest, BuildsEachKindFromItsBaseValuesScaledByWaveAndWorld) {
    const StatsCase cases[] = {
        {Type::Basic, 1, World::CursedForest, 28.0f, 1.05f, 6.35f, 0.25f, 0.0f, 0.0f},
        {Type::Basic, 1, World::AshWastes, 40.6f, 1.218f, 8.255f, 0.25f, 0.0f, 0.0f},
        {Type::Fast, 1, World::CursedForest, 18.0f, 1.8f, 5.25f, 0.19f, 0.0f, 0.0f},
        {Type::Heavy, 1, World::CursedForest, 85.0f, 0.62f, 11.65f, 0.36f, 0.0f, 0.0f},
        {Type::Boss, 3, World::CursedForest, 1394.735f, 0.76072f, 22.95354f, 0.78f, 0.7f, 1.8f},
        {Type::GreatBoss, 6, World::AshWastes, 11572.81f, 0.719896f, 52.60544f, 1.08f, 0.35f, 1.3f},
        // A kind value outside the enumeration ignores wave and world.
        {static_cast<Type>(9), 12, World::AshWastes, 10.0f, 1.0f, 8.0f, 0.24f, 0.0f, 0.0f},
    };
    for (const StatsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " wave " << c.wave);
        // Steered anew for each row, because an elite or shooter hit would change the values
        // compared below.
        steerPlain();
        const QuillfernGame::Enemy& e = spawn(c.type, c.wave, c.world);
        EXPECT_EQ(e.type, c.type);
        // The tolerance is relative because health spans 10 to over 11000. Near 11572 neighbouring
        // floats are about 0.001 apart, so a fixed 1e-6 would demand an exact match there.
        EXPECT_NEAR(e.health, c.health, c.health * 1e-6f);
        EXPECT_EQ(e.maxHealth, e.health);
        EXPECT_NEAR(e.speed, c.speed, 1e-6f);
        EXPECT_NEAR(e.damage, c.damage, c.damage * 1e-6f);
        EXPECT_FLOAT_EQ(e.radius, c.radius);
        EXPECT_FLOAT_EQ(e.shotTimer, c.shotTimer);
        EXPECT_FLOAT_EQ(e.specialTimer, c.specialTimer);
        EXPECT_EQ(e.contactCooldown, 0.0f);
        EXPECT_FALSE(e.elite);
        EXPECT_FALSE(e.shooter);
        EXPECT_FALSE(e.finalBoss);
        EXPECT_EQ(e.position.x, 1.5f);
        EXPECT_EQ(e.position.y, -2.0f);
    }
}

// The draw count depends on the kind and wave: variant and phase are common to the rows, Basic at
// wave 4 adds the elite roll, wave 5 adds the shooter roll, and a shooter hit adds the first shot.
struct DrawCase {
    Type type;
    int wave;
    bool shooter; // steer the shooter roll to hit
    std::size_t draws;
};

TEST_F(SpawningTest, DrawsVariantPhaseThenEliteThenShooterInOrder) {
    const DrawCase cases[] = {
        {Type::Basic, 4, false, 3},
        {Type::Fast, 5, false, 4},
        {Type::Heavy, 5, true, 5},
        {Type::Boss, 9, false, 2},
        {Type::GreatBoss, 16, false, 2},
        {static_cast<Type>(7), 12, false, 2},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " wave " << c.wave);
        ASSERT_TRUE(steerDraws(a.randomEngine(), 4, [&c](std::span<const float> d) {
            // Below 0.06 is a hit at wave 5, the wave of the one shooter row. The elite draw is
            // kept high so that the elite changes cannot disturb the comparison.
            return d[eliteDraw] >= 0.5f && (c.shooter ? d[shooterDraw] < 0.06f : d[shooterDraw] >= 0.5f);
        }));
        // Two copies of the steered engine are needed: one is replayed for the expected values,
        // the other is later advanced by the expected number of draws.
        std::mt19937 before = a.randomEngine();
        std::mt19937 replayed = before;
        const float variant = replay(replayed, 0.0f, 1.0f);
        const float phase = replay(replayed, 0.0f, twoPi);
        // Steps over the elite and shooter rolls to reach the first shot. In rows without a
        // shooter this value is not compared.
        replayed.discard(2);
        const float firstShot = replay(replayed, 0.6f, 1.8f);

        const QuillfernGame::Enemy& e = spawn(c.type, c.wave, World::CursedForest);
        EXPECT_EQ(e.variant, variant >= 0.5f ? 1 : 0);
        EXPECT_EQ(e.phase, phase);
        EXPECT_EQ(e.shooter, c.shooter);
        if (c.shooter) {
            // The drawn delay is shortened by the wave 5 factor, so a draw of 1.8 would give about
            // 1.68.
            EXPECT_NEAR(e.shotTimer, firstShot / 1.072f, 1e-6f);
        }
        // Equal states mean that exactly this many values were taken; one draw more or less would
        // shift the random values of whatever spawns next.
        before.discard(c.draws);
        EXPECT_TRUE(before == a.randomEngine()) << "the spawn made another number of draws";
    }
}

// Rows come in pairs around a chance, with the upper end excluded. At wave 9 the elite chance is
// 0.04, so a roll in [0.035, 0.04) hits and one in [0.04, 0.045) misses.
struct RollCase {
    Type type;
    int wave;
    World world;
    std::size_t draw; // eliteDraw or shooterDraw
    float low;        // the roll is steered into [low, high)
    float high;
    bool hit;
};

TEST_F(SpawningTest, RollsEliteFromWaveNineAndShooterFromWaveFiveBelowTheirChance) {
    const RollCase cases[] = {
        {Type::Basic, 8, World::CursedForest, eliteDraw, 0.0f, 0.01f, false},
        {Type::Basic, 9, World::CursedForest, eliteDraw, 0.035f, 0.04f, true},
        {Type::Basic, 9, World::CursedForest, eliteDraw, 0.04f, 0.045f, false},
        {Type::Basic, 12, World::CursedForest, eliteDraw, 0.11f, 0.115f, true},
        {Type::Basic, 12, World::CursedForest, eliteDraw, 0.1155f, 0.12f, false},
        {Type::Fast, 16, World::CursedForest, eliteDraw, 0.19f, 0.2f, true},
        {Type::Fast, 16, World::CursedForest, eliteDraw, 0.2f, 0.21f, false},
        {Type::Heavy, 16, World::AshWastes, eliteDraw, 0.205f, 0.215f, true},
        {Type::Basic, 5, World::CursedForest, shooterDraw, 0.055f, 0.06f, true},
        {Type::Basic, 5, World::CursedForest, shooterDraw, 0.06f, 0.065f, false},
        {Type::Heavy, 16, World::CursedForest, shooterDraw, 0.49f, 0.5f, true},
        {Type::Heavy, 16, World::CursedForest, shooterDraw, 0.5f, 0.51f, false},
        // Bosses roll neither: their third draw belongs to whatever comes next.
        {Type::Boss, 16, World::AshWastes, eliteDraw, 0.0f, 0.01f, false},
        {Type::GreatBoss, 16, World::AshWastes, shooterDraw, 0.0f, 0.01f, false},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " wave " << c.wave << " draw "
                                        << c.draw << " in [" << c.low << ", " << c.high << ")");
        ASSERT_TRUE(steerDraws(a.randomEngine(), 4, [&c](std::span<const float> d) {
            // The roll not under test is pushed to 0.9 or more, so that it misses and a hit can
            // come just from the steered draw.
            const std::size_t other = c.draw == eliteDraw ? shooterDraw : eliteDraw;
            return d[c.draw] >= c.low && d[c.draw] < c.high && d[other] >= 0.9f;
        }));
        const QuillfernGame::Enemy& e = spawn(c.type, c.wave, c.world);
        EXPECT_EQ(c.draw == eliteDraw ? e.elite : e.shooter, c.hit);
    }
}

TEST_F(SpawningTest, NoShooterIsRolledBeforeWaveFive) {
    // A draw this low would be a hit at wave 5, where the chance is 0.06, so the result depends on
    // the wave limit and not on luck.
    ASSERT_TRUE(steerDraws(a.randomEngine(), 4, [](std::span<const float> d) { return d[shooterDraw] < 0.01f; }));
    EXPECT_FALSE(spawn(Type::Basic, 4, World::AshWastes).shooter);
}

struct EliteCase {
    World world;
    float healthFactor;
};

TEST_F(SpawningTest, EliteShooterIsStrongerAndWalksAtTheCommonSpeedTimesBothFactors) {
    const EliteCase cases[] = {{World::CursedForest, 2.5f}, {World::AshWastes, 3.0f}};
    for (const EliteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << static_cast<int>(c.world));
        steerPlain();
        // Taken as a copy because the next spawn adds to the enemy list and may invalidate a
        // reference into it.
        const QuillfernGame::Enemy plain = spawn(Type::Basic, 12, c.world);
        // Wave 12: elite chance 0.115, shooter chance 0.34.
        ASSERT_TRUE(steerDraws(a.randomEngine(), 4, [](std::span<const float> d) {
            // Both limits sit below the wave 12 chances, so this spawn becomes an elite and a
            // shooter at once and the two speed factors multiply.
            return d[eliteDraw] < 0.1f && d[shooterDraw] < 0.3f;
        }));
        const QuillfernGame::Enemy& e = spawn(Type::Basic, 12, c.world);
        ASSERT_TRUE(e.elite);
        ASSERT_TRUE(e.shooter);
        EXPECT_EQ(e.health, plain.health * c.healthFactor);
        EXPECT_EQ(e.maxHealth, e.health);
        EXPECT_EQ(e.damage, plain.damage * 1.55f);
        EXPECT_EQ(e.radius, plain.radius * 1.28f);
        EXPECT_EQ(e.speed, plain.speed * 1.08f * 0.82f);
    }
    // In the cursed forest: 1.05 × 1.154 × 1.08 × 0.82.
    EXPECT_NEAR(a.enemies()[1].speed, 1.073082f, 1e-6f);
}

// The player stands away from the origin so that positions measured from the wrong point would
// show. Timers of 100 outlast the steps taken here, which keeps the other spawners from adding
// objects or consuming draws.
class SpawningStepTest : public SpawningTest {
protected:
    void SetUp() override {
        a.playerPosition() = {2.0f, -1.0f};
        a.crateTimer() = 100.0f;
        a.barrelTimer() = 100.0f;
        a.spawnTimer() = 100.0f;
    }
};

TEST_F(SpawningStepTest, FirstGroupComesOnceTheRunStartDelayHasPassed) {
    a.spawnTimer() = 0.4f;
    game.updateSpawning(0.2f);
    EXPECT_TRUE(a.enemies().empty());
    // The timer goes from 0.4 to 0.2 to exactly 0, and reaching zero is enough to release the
    // group.
    game.updateSpawning(0.2f);
    ASSERT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(a.spawnTimer(), 1.05f);
    const float distance = distanceToPlayer(a.enemies()[0].position);
    // The small slack absorbs rounding from the sine, cosine and square root.
    EXPECT_GE(distance, 12.0f - 1e-4f);
    EXPECT_LE(distance, 14.0f + 1e-4f);
}

struct GroupCase {
    World world;
    int wave;
    float runTime;
    std::size_t count;
    float interval;
};

TEST_F(SpawningStepTest, GroupsGrowAndQuickenWithTheWaveAndMoreSoInTheAshWastes) {
    const GroupCase cases[] = {
        // The stages begin at waves 6, 10 and 14; the ash wastes add one enemy from wave 12.
        {World::CursedForest, 1, 0.0f, 1, 1.05f},
        {World::CursedForest, 5, 160.0f, 1, 0.9624668f},
        {World::CursedForest, 6, 200.0f, 2, 0.8408468f},
        {World::CursedForest, 9, 320.0f, 2, 0.7877061f},
        {World::CursedForest, 10, 360.0f, 3, 0.6961610f},
        {World::CursedForest, 13, 480.0f, 3, 0.6521643f},
        {World::CursedForest, 14, 520.0f, 4, 0.5818204f},
        {World::CursedForest, 15, 570.0f, 4, 0.5692959f},
        {World::AshWastes, 1, 0.0f, 1, 1.05f},
        {World::AshWastes, 5, 160.0f, 1, 0.9023126f},
        {World::AshWastes, 6, 200.0f, 2, 0.7761663f},
        {World::AshWastes, 9, 320.0f, 2, 0.6950349f},
        {World::AshWastes, 10, 360.0f, 3, 0.6053574f},
        {World::AshWastes, 11, 400.0f, 3, 0.5838645f},
        {World::AshWastes, 12, 440.0f, 4, 0.5648406f},
        {World::AshWastes, 13, 480.0f, 4, 0.5526817f},
        {World::AshWastes, 14, 520.0f, 5, 0.4930682f},
        {World::AshWastes, 15, 570.0f, 5, 0.4824542f},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << static_cast<int>(c.world) << " wave " << c.wave);
        a.enemies().clear();
        a.world() = c.world;
        a.wave() = c.wave;
        a.runTime() = c.runTime;
        // With the timer at zero and a step of zero seconds the group comes at once, and the timer
        // afterwards holds the new interval with nothing subtracted.
        a.spawnTimer() = 0.0f;
        game.updateSpawning(0.0f);
        EXPECT_EQ(a.enemies().size(), c.count);
        EXPECT_NEAR(a.spawnTimer(), c.interval, 1e-6f);
    }
}

// One roll is compared with two limits in turn. At wave 1 a roll of 0.022 is not below 0.02, so
// not Heavy, but it is below 0.12, so Fast; 0.122 passes both and gives Basic.
struct KindCase {
    int wave;
    float low; // the kind roll is steered into [low, high)
    float high;
    Type type;
};

TEST_F(SpawningStepTest, FirstDrawOfEachEnemyPicksHeavyThenFastThenBasic) {
    // Each roll lies just below or just above pHeavy or pHeavy + pFast: 0.02 and 0.12 at wave 1,
    // 0.206 and 0.511 at wave 10, 0.297 and 0.702 at wave 14, 0.301 and 0.711 at wave 15.
    const KindCase cases[] = {
        {1, 0.015f, 0.0195f, Type::Heavy},  {1, 0.0205f, 0.025f, Type::Fast},
        {1, 0.115f, 0.1195f, Type::Fast},   {1, 0.1205f, 0.125f, Type::Basic},
        {10, 0.201f, 0.2055f, Type::Heavy}, {10, 0.2065f, 0.211f, Type::Fast},
        {10, 0.506f, 0.5105f, Type::Fast},  {10, 0.5115f, 0.516f, Type::Basic},
        {14, 0.292f, 0.2965f, Type::Heavy}, {14, 0.2975f, 0.302f, Type::Fast},
        {14, 0.697f, 0.7015f, Type::Fast},  {14, 0.7025f, 0.707f, Type::Basic},
        {15, 0.29f, 0.3f, Type::Heavy},     {15, 0.302f, 0.71f, Type::Fast},
        {15, 0.712f, 1.0f, Type::Basic},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " roll in [" << c.low << ", " << c.high << ")");
        a.enemies().clear();
        a.wave() = c.wave;
        // Run time is moved along with the wave, for example 360 seconds at wave 10, as in the
        // group table.
        a.runTime() = 40.0f * static_cast<float>(c.wave - 1);
        a.spawnTimer() = 0.0f;
        // One steered draw is enough because the kind is drawn first. Later members of a larger
        // group roll freely, which is why only the first enemy is checked.
        ASSERT_TRUE(steerDraws(a.randomEngine(), 1,
                               [&c](std::span<const float> d) { return d[0] >= c.low && d[0] < c.high; }));
        game.updateSpawning(0.0f);
        ASSERT_FALSE(a.enemies().empty());
        EXPECT_EQ(a.enemies()[0].type, c.type);
    }
}

// A group's enemy draws its kind, then its distance, then its angle, and only then the draws of
// spawnEnemyAt (variant first, phase second).
TEST_F(SpawningStepTest, EachEnemyOfAGroupDrawsKindDistanceAngleThenItsOwnRolls) {
    a.spawnTimer() = 0.0f;
    // Copied before the step, while the engine still stands at the group's first draw. The
    // expected values follow from this copy, so no particular seed is needed.
    std::mt19937 replayed = a.randomEngine();
    const float kind = replay(replayed, 0.0f, 1.0f);
    const float distance = replay(replayed, 12.0f, 14.0f);
    const float angle = replay(replayed, 0.0f, twoPi);
    const float variant = replay(replayed, 0.0f, 1.0f);
    const float phase = replay(replayed, 0.0f, twoPi);
    replayed.discard(1); // the elite roll, made also at wave 1

    game.updateSpawning(0.0f);

    ASSERT_EQ(a.enemies().size(), 1u);
    const QuillfernGame::Enemy& e = a.enemies()[0];
    EXPECT_EQ(e.type, kind < 0.02f ? Type::Heavy : kind < 0.12f ? Type::Fast : Type::Basic);
    // Exact equality holds only while the test and the game compute the position with the same
    // float operations, so reordering the arithmetic on either side can break it.
    EXPECT_EQ(e.position.x, 2.0f + distance * std::cos(angle));
    EXPECT_EQ(e.position.y, -1.0f + distance * std::sin(angle));
    EXPECT_EQ(e.variant, variant >= 0.5f ? 1 : 0);
    EXPECT_EQ(e.phase, phase);
    EXPECT_TRUE(replayed == a.randomEngine()) << "the group made another number of draws";
}

// At wave 15 a group has four enemies, but with 1399 alive there is room for one. While the list
// is full the timer keeps falling, so the next step with room spawns immediately.
TEST_F(SpawningStepTest, AtTheCapGroupsWaitAndTheFirstOneAfterADeathRefillsOnlyOneSlot) {
    a.wave() = 15;
    a.runTime() = 570.0f;
    a.enemies().assign(1400, QuillfernGame::Enemy{});
    a.spawnTimer() = -0.5f;
    game.updateSpawning(0.016f);
    EXPECT_EQ(a.enemies().size(), 1400u);
    EXPECT_EQ(a.spawnTimer(), -0.5f - 0.016f);

    a.enemies().pop_back();
    game.updateSpawning(0.016f);
    EXPECT_EQ(a.enemies().size(), 1400u);
    // The timer is set to the interval rather than increased by it; otherwise the time spent
    // waiting below zero would shorten the next pause.
    EXPECT_NEAR(a.spawnTimer(), 0.5692959f, 1e-6f);
}

TEST_F(SpawningStepTest, CratesWaitBelowZeroWhileFourStandThenComeOnTheNextStepWithRoom) {
    a.wave() = 3;
    a.crates().assign(4, QuillfernGame::Crate{});
    a.crateTimer() = 0.01f;
    game.updateSpawning(0.5f);
    EXPECT_EQ(a.crates().size(), 4u);
    EXPECT_EQ(a.crateTimer(), 0.01f - 0.5f);

    a.crates().pop_back();
    // The crate's draws are distance, angle, phase and then the next delay. The copy is taken
    // after the blocked step and just before the one that spawns.
    std::mt19937 replayed = a.randomEngine();
    const float distance = replay(replayed, 7.0f, 10.0f);
    const float angle = replay(replayed, 0.0f, twoPi);
    const float phase = replay(replayed, 0.0f, twoPi);
    const float next = replay(replayed, 25.0f, 40.0f);
    game.updateSpawning(0.5f);
    ASSERT_EQ(a.crates().size(), 4u);
    const QuillfernGame::Crate& crate = a.crates().back();
    EXPECT_EQ(crate.position.x, 2.0f + distance * std::cos(angle));
    EXPECT_EQ(crate.position.y, -1.0f + distance * std::sin(angle));
    EXPECT_EQ(crate.health, 65.0f);
    EXPECT_EQ(crate.maxHealth, 65.0f);
    EXPECT_EQ(crate.radius, 0.38f);
    EXPECT_EQ(crate.phase, phase);
    EXPECT_EQ(crate.hitFlash, 0.0f);
    // The new delay replaces the overdue timer, which would have reached -0.99 in this step.
    EXPECT_EQ(a.crateTimer(), next);
    EXPECT_TRUE(a.barrels().empty());
}

TEST_F(SpawningStepTest, BarrelsWaitBelowZeroWhileTwoStandThenComeOnTheNextStepWithRoom) {
    a.wave() = 3;
    a.barrels().assign(2, QuillfernGame::Barrel{});
    a.barrelTimer() = 0.01f;
    game.updateSpawning(0.5f);
    EXPECT_EQ(a.barrels().size(), 2u);
    EXPECT_EQ(a.barrelTimer(), 0.01f - 0.5f);

    a.barrels().pop_back();
    // A barrel draws no phase, so the delay follows the angle directly; replaying it in the
    // crate's order would give a wrong delay.
    std::mt19937 replayed = a.randomEngine();
    const float distance = replay(replayed, 6.0f, 9.0f);
    const float angle = replay(replayed, 0.0f, twoPi);
    const float next = replay(replayed, 55.0f, 80.0f);
    game.updateSpawning(0.5f);
    ASSERT_EQ(a.barrels().size(), 2u);
    const QuillfernGame::Barrel& barrel = a.barrels().back();
    EXPECT_EQ(barrel.position.x, 2.0f + distance * std::cos(angle));
    EXPECT_EQ(barrel.position.y, -1.0f + distance * std::sin(angle));
    EXPECT_EQ(barrel.health, 122.0f);
    EXPECT_EQ(barrel.maxHealth, 122.0f);
    EXPECT_EQ(barrel.radius, 0.34f);
    EXPECT_EQ(barrel.hitFlash, 0.0f);
    EXPECT_EQ(a.barrelTimer(), next);
    EXPECT_TRUE(a.crates().empty());
}

TEST_F(SpawningStepTest, CrateAndBarrelComeInTheStepTheirTimersReachZero) {
    a.crateTimer() = 0.5f;
    a.barrelTimer() = 0.5f;
    // Both timers land exactly on zero, which counts as elapsed.
    game.updateSpawning(0.5f);
    EXPECT_EQ(a.crates().size(), 1u);
    EXPECT_EQ(a.barrels().size(), 1u);
}

TEST_F(SpawningStepTest, HitFlashesRunDownToExactlyZero) {
    a.crates().assign(2, QuillfernGame::Crate{});
    a.crates()[0].hitFlash = 0.01f;
    a.crates()[1].hitFlash = 0.5f;
    a.barrels().assign(1, QuillfernGame::Barrel{});
    a.barrels()[0].hitFlash = 0.01f;
    // The step is longer than a flash of 0.01, which would end at -0.006 without the stop at zero,
    // while the flash of 0.5 loses just the step.
    game.updateSpawning(0.016f);
    EXPECT_EQ(a.crates()[0].hitFlash, 0.0f);
    EXPECT_EQ(a.crates()[1].hitFlash, 0.5f - 0.016f);
    EXPECT_EQ(a.barrels()[0].hitFlash, 0.0f);
}

TEST_F(SpawningStepTest, DoesNothingOnceTheFinalBossHasArrived) {
    a.finalBossActive() = true;
    // Each timer is already overdue, so any spawner still running would act in this step. The
    // unchanged timers and engine show that the countdowns and random draws stop as well.
    a.spawnTimer() = -1.0f;
    a.crateTimer() = -1.0f;
    a.barrelTimer() = -1.0f;
    const std::mt19937 before = a.randomEngine();
    game.updateSpawning(0.5f);
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
    EXPECT_EQ(a.spawnTimer(), -1.0f);
    EXPECT_EQ(a.crateTimer(), -1.0f);
    EXPECT_EQ(a.barrelTimer(), -1.0f);
    EXPECT_TRUE(before == a.randomEngine());
}

} // namespace
