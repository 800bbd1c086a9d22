// EnemiesTest.cpp — the enemy step: walking, holding, contact damage, and the volleys of
// shooters and bosses with their next timers.
#include "support/GameAccess.hpp"
#include "core/SpawningDraws.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

using Type = QuillfernGame::EnemyType;
using World = QuillfernGame::World;
using spawning_draws::replay;

// The usual step, in seconds. It is short enough that a timer set to 100 stays far from due, and
// at speed 1 it moves an enemy by 0.01 units.
constexpr float dt = 0.01f;
constexpr double pi = 3.14159265358979323846;

// Each test gets a new game with the player at the origin, so an enemy's coordinates are also its
// offset from the player. The usual course is to place an enemy, arm a timer, run updateEnemies
// and read the result back through the accessor.
class EnemiesTest : public ::testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        a.playerPosition() = {0.0f, 0.0f};
        a.effectsVolume() = 0.4f;
        a.runTime() = 10.0f;
        // The sound records belong to the library and not to this game, so they are emptied after
        // construction. Otherwise hurtSounds would also count what was played earlier.
        kelvo::headless::clearRecords();
    }

    // An enemy that attacks with nothing unless a test makes it due.
    QuillfernGame::Enemy& place(Type type, QuillfernGame::Vec2 position) {
        QuillfernGame::Enemy enemy;
        enemy.type = type;
        enemy.position = position;
        enemy.speed = 1.0f;
        // A damage of 10 lets the expected shot damages be read as shares: 5.5 is 55 percent of
        // it.
        enemy.damage = 10.0f;
        enemy.radius = 0.3f;
        enemy.phase = 0.5f;
        enemy.shotTimer = 100.0f;
        enemy.specialTimer = 100.0f;
        a.enemies().push_back(enemy);
        // The reference points into the enemy array, so it holds only while the array is not
        // cleared or reallocated. Tests finish setting an enemy up through it and read the outcome
        // from a.enemies() after the step.
        return a.enemies().back();
    }

    // Counts the sounds recorded since SetUp, so the figure accumulates over several steps in one
    // test. It also requires each to be the hurt clip at the 0.4 set there, so a step that played
    // something else fails even if the count is right.
    int hurtSounds() {
        int count = 0;
        for (const kelvo::headless::PlayedSound& sound : kelvo::headless::playedSounds()) {
            EXPECT_EQ(sound.clip, &a.hurtClip());
            EXPECT_EQ(sound.volume, 0.4f);
            ++count;
        }
        return count;
    }
};

// Shooter and Primary run on the same shotTimer and differ only in the enemy's shooter flag.
// Special runs on specialTimer.
enum class Attack { Shooter, Primary, Special };

struct ExpectedShot {
    bool aimed;  // the angle turns the aim at the player; otherwise it is a world direction
    double angle;
    float speed;
    float damage; // from an enemy of damage 10
};

using Shots = std::vector<ExpectedShot>;

Shots aimed(std::initializer_list<double> turns, float speed, float damage) {
    Shots shots;
    for (const double turn : turns) {
        shots.push_back({true, turn, speed, damage});
    }
    return shots;
}

// Spreads count shots evenly over a full turn, starting at offset. For six shots from 2.5 the
// second is at 2.5 + 2 * pi / 6, about 3.547. The order matters because shots are later compared
// by index.
Shots ring(int count, double offset, float speed, float damage) {
    Shots shots;
    for (int i = 0; i < count; ++i) {
        // The product starts with a double, so the division by count is not an integer division,
        // which would collapse the ring onto one direction.
        shots.push_back({false, 2.0 * pi * i / count + offset, speed, damage});
    }
    return shots;
}

// Joins two parts of one volley in firing order. The left side is taken by value, so the caller's
// list stays as it was.
Shots operator+(Shots first, const Shots& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Arms the attack under test: the timer that times it is due, every other one is not.
void arm(QuillfernGame::Enemy& enemy, Attack attack) {
    // The flag is written for bosses too, because it outranks the kind when a shot's damage and
    // radius are chosen. The other timer is left at the 100 that place gave it.
    enemy.shooter = attack == Attack::Shooter;
    (attack == Attack::Special ? enemy.specialTimer : enemy.shotTimer) = 0.0f;
}

float timerOf(const QuillfernGame::Enemy& enemy, Attack attack) {
    return attack == Attack::Special ? enemy.specialTimer : enemy.shotTimer;
}

// One row describes a whole volley: every shot shares the radius, while direction, speed and
// damage are given shot by shot. Equal delays mean a fixed timer that must use no random draw.
struct VolleyCase {
    const char* name;
    Type type;
    int variant;
    Attack attack;
    float radius;
    Shots shots;
    float delayLow; // the next timer is drawn from [delayLow, delayHigh) when they differ
    float delayHigh;
};

// Wave 1 in the cursed forest, where every pace divisor is 1; run time 10 and phase 0.5.
TEST_F(EnemiesTest, EachShooterAndBossFiresItsVolleyAndSetsItsNextTimer) {
    // The damages factor into the enemy's 10, a share (0.55 for shooters, 0.28 for a boss, 0.24
    // for a great boss) and a scale for the volley. Basic shooter 1 gives 10 * 0.55 * 0.42 = 2.31,
    // and the boss fan 10 * 0.28 * 0.48 = 1.344.
    const VolleyCase cases[] = {
        {"basic shooter 0", Type::Basic, 0, Attack::Shooter, 0.1f, aimed({0.0}, 2.8f, 5.5f), 1.8f, 2.5f},
        {"basic shooter 1", Type::Basic, 1, Attack::Shooter, 0.1f, aimed({-0.18, 0.0, 0.18}, 2.55f, 2.31f), 1.8f,
         2.5f},
        {"fast shooter 0", Type::Fast, 0, Attack::Shooter, 0.1f, aimed({-0.12, 0.12}, 3.5f, 2.09f), 1.25f, 1.7f},
        {"fast shooter 1", Type::Fast, 1, Attack::Shooter, 0.1f, aimed({-0.12, 0.12}, 3.5f, 2.09f), 1.25f, 1.7f},
        {"heavy shooter 0", Type::Heavy, 0, Attack::Shooter, 0.1f, ring(6, 2.5, 1.75f, 1.76f), 2.8f, 3.5f},
        {"heavy shooter 1", Type::Heavy, 1, Attack::Shooter, 0.1f, ring(6, 2.5, 1.75f, 1.76f), 2.8f, 3.5f},
        {"boss 0", Type::Boss, 0, Attack::Primary, 0.13f, aimed({-0.15, 0.0, 0.15}, 2.5f, 1.344f), 1.35f, 1.35f},
        {"boss 1", Type::Boss, 1, Attack::Primary, 0.13f, aimed({-0.15, 0.0, 0.15}, 2.5f, 1.344f), 1.35f, 1.35f},
        {"great boss 0", Type::GreatBoss, 0, Attack::Primary, 0.16f, aimed({0.0}, 3.0f, 2.4f), 0.86f, 0.86f},
        {"great boss 1", Type::GreatBoss, 1, Attack::Primary, 0.16f,
         aimed({-0.34, -0.17, 0.0, 0.17, 0.34}, 3.15f, 0.768f), 0.86f, 0.86f},
        {"boss 1 ring", Type::Boss, 1, Attack::Special, 0.13f, ring(8, 7.5, 2.0f, 1.624f), 3.1f, 3.1f},
        {"great boss 0 star", Type::GreatBoss, 0, Attack::Special, 0.16f,
         ring(12, 0.0, 2.2f, 2.4f) + ring(6, pi / 6.0, 1.45f, 0.912f), 3.6f, 3.6f},
        {"great boss 1 sweep", Type::GreatBoss, 1, Attack::Special, 0.16f,
         ring(8, 4.5, 2.55f, 1.8f) + aimed({-0.52, -0.26, 0.26, 0.52}, 3.6f, 0.816f), 3.6f, 3.6f},
    };
    // Enemies stand at (3, 4), so the aim at the origin is (-3, -4), about -2.214 radians. Their
    // distance of 5 is inside the range where shooters fire. Walking straight at the player does
    // not turn the aim, so one angle serves every case.
    const double aimAngle = std::atan2(-4.0, -3.0);
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.enemies().clear();
        a.projectiles().clear();
        QuillfernGame::Enemy& armed = place(c.type, {3.0f, 4.0f});
        armed.variant = c.variant;
        arm(armed, c.attack);
        const bool drawn = c.delayLow != c.delayHigh;
        // The engine is copied before the step and the expected delay is drawn from the copy,
        // which foretells the game's draw without disturbing it.
        std::mt19937 replayed = a.randomEngine();
        const float nextTimer = drawn ? replay(replayed, c.delayLow, c.delayHigh) : c.delayLow;

        game.updateEnemies(dt);

        const QuillfernGame::Enemy& enemy = a.enemies()[0];
        // The timer was 0 before the step and would have reached -0.01, yet it must equal the full
        // delay: the overshoot is dropped, not carried into the next interval.
        EXPECT_FLOAT_EQ(timerOf(enemy, c.attack), nextTimer);
        // After the step both engines must agree, so a drawn delay has to use exactly the draws
        // that replay made, and a fixed delay none. An extra draw would shift every later random
        // result.
        std::mt19937 expected = a.randomEngine();
        EXPECT_TRUE(replayed == expected) << "the step made another number of draws";
        // Fatal, because the loop below indexes the projectiles by the number of expected shots.
        ASSERT_EQ(a.projectiles().size(), c.shots.size());
        for (std::size_t i = 0; i < c.shots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "shot " << i);
            const ExpectedShot& shot = c.shots[i];
            const QuillfernGame::Projectile& p = a.projectiles()[i];
            const double angle = shot.aimed ? aimAngle + shot.angle : shot.angle;
            // The expected value is computed in double and the game stores floats, so a small
            // tolerance absorbs the rounding.
            EXPECT_NEAR(p.velocity.x, shot.speed * std::cos(angle), 2e-5);
            EXPECT_NEAR(p.velocity.y, shot.speed * std::sin(angle), 2e-5);
            EXPECT_FLOAT_EQ(p.damage, shot.damage);
            EXPECT_EQ(p.radius, c.radius);
            // The enemy is read after the step, so one that walked must have fired from where it
            // ended up, and its new shots must not have moved yet.
            EXPECT_EQ(p.position.x, enemy.position.x);
            EXPECT_EQ(p.position.y, enemy.position.y);
            EXPECT_EQ(p.life, 7.0f);
            EXPECT_EQ(p.pierce, 0);
            EXPECT_TRUE(p.hostile);
        }
    }
}

struct DueCase {
    const char* name;
    Type type;
    int variant;
    Attack attack;
    std::size_t shots;
};

// A timer that runs down to exactly 0 in this step makes its attack in this step.
TEST_F(EnemiesTest, AttackIsMadeInTheStepItsTimerReachesZero) {
    const DueCase cases[] = {
        {"basic shooter", Type::Basic, 0, Attack::Shooter, 1},
        {"boss primary", Type::Boss, 0, Attack::Primary, 3},
        {"boss ring", Type::Boss, 1, Attack::Special, 8},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.enemies().clear();
        a.projectiles().clear();
        QuillfernGame::Enemy& enemy = place(c.type, {3.0f, 4.0f});
        enemy.variant = c.variant;
        // Arming leaves the timer at 0, and the next statement raises it to dt. The step then
        // subtracts the same float and gets exactly 0, so a comparison that demanded less than
        // zero would miss the attack.
        arm(enemy, c.attack);
        (c.attack == Attack::Special ? enemy.specialTimer : enemy.shotTimer) = dt;
        game.updateEnemies(dt);
        EXPECT_EQ(a.projectiles().size(), c.shots);
    }
}

struct FarBossCase {
    const char* name;
    Type type;
    int variant;
    Attack attack;
    QuillfernGame::Vec2 position;
    std::size_t shots;
};

// Unlike shooters, bosses are not limited by their distance to the player.
TEST_F(EnemiesTest, BossesFireAtAnyDistance) {
    // Each distance lies outside a limit that binds shooters: all are beyond the 5.2 where they
    // hold, and all but the last are beyond the 8 where they stop firing. The star counts 12 + 6 =
    // 18 shots and the sweep 8 + 4 = 12.
    const FarBossCase cases[] = {
        {"boss fan at 50", Type::Boss, 0, Attack::Primary, {30.0f, 40.0f}, 3},
        {"boss ring at 50", Type::Boss, 1, Attack::Special, {-30.0f, 40.0f}, 8},
        {"great boss shot at 600", Type::GreatBoss, 0, Attack::Primary, {600.0f, 0.0f}, 1},
        {"great boss star at 8.5", Type::GreatBoss, 0, Attack::Special, {0.0f, -8.5f}, 18},
        {"great boss sweep at 6", Type::GreatBoss, 1, Attack::Special, {6.0f, 0.0f}, 12},
    };
    for (const FarBossCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.enemies().clear();
        a.projectiles().clear();
        QuillfernGame::Enemy& boss = place(c.type, c.position);
        boss.variant = c.variant;
        arm(boss, c.attack);
        game.updateEnemies(dt);
        EXPECT_EQ(a.projectiles().size(), c.shots);
    }
}

struct ShotKindCase {
    Type type;
    bool shooter;
    float damage; // from an enemy of damage 10 at damage scale 0.5
    float radius;
};

TEST_F(EnemiesTest, HostileShotTakesItsShareAndSizeFromTheShooterFlagBeforeTheKind) {
    // The second row is the telling one: a great boss with the shooter flag gets the shooter's 10
    // * 0.55 * 0.5 = 2.75 and radius 0.1. Without the flag the same kind gets 10 * 0.24 * 0.5 =
    // 1.2 and radius 0.16.
    const ShotKindCase cases[] = {
        {Type::Basic, true, 2.75f, 0.1f},      {Type::GreatBoss, true, 2.75f, 0.1f},
        {Type::GreatBoss, false, 1.2f, 0.16f}, {Type::Boss, false, 1.4f, 0.13f},
    };
    for (const ShotKindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " shooter " << c.shooter);
        a.projectiles().clear();
        QuillfernGame::Enemy enemy;
        enemy.type = c.type;
        enemy.shooter = c.shooter;
        enemy.damage = 10.0f;
        enemy.position = {2.0f, -1.0f};
        // The enemy is passed in directly and never joins the enemy list, so no step or timer is
        // involved. The unit direction times speed 2 gives (1.2, -1.6), and doubling a float is
        // exact, hence the exact comparisons below.
        game.spawnBossProjectile(enemy, {0.6f, -0.8f}, 2.0f, 0.5f);
        ASSERT_EQ(a.projectiles().size(), 1u);
        const QuillfernGame::Projectile& p = a.projectiles()[0];
        EXPECT_FLOAT_EQ(p.damage, c.damage);
        EXPECT_EQ(p.radius, c.radius);
        EXPECT_EQ(p.velocity.x, 1.2f);
        EXPECT_EQ(p.velocity.y, -1.6f);
        EXPECT_EQ(p.position.x, 2.0f);
        EXPECT_EQ(p.position.y, -1.0f);
        EXPECT_EQ(p.life, 7.0f);
        EXPECT_EQ(p.pierce, 0);
        EXPECT_TRUE(p.hostile);
    }
}

TEST_F(EnemiesTest, BossOfVariantZeroHasNoSpecialAttackAndItsTimerRunsOnDown) {
    QuillfernGame::Enemy& boss = place(Type::Boss, {3.0f, 4.0f});
    // Two steps of one second take this from 0.5 to -1.5, values a float holds exactly. The shot
    // timer falls only from 100 to 98, so the primary attack cannot hide a wrongly fired special.
    boss.specialTimer = 0.5f;
    game.updateEnemies(1.0f);
    game.updateEnemies(1.0f);
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_EQ(a.enemies()[0].specialTimer, -1.5f);
}

struct TimerCase {
    Type type;
    int variant;
    Attack attack;
    int wave;
    World world;
    float delayLow;
    float delayHigh;
    float divisor;
};

TEST_F(EnemiesTest, AttackTimersQuickenWithTheWaveAndInTheAshWastes) {
    // The wave and world bonuses add up rather than multiply: a great boss's primary has 1 + 0.375
    // at wave 16 and 0.28 more in the Ash Wastes, so 0.86 / 1.655 is about 0.52 seconds. Shooters
    // gain from the wave alone. The boss's ring ignores the wave and has a shorter base delay of
    // 2.5 in the Ash Wastes.
    const TimerCase cases[] = {
        {Type::Basic, 0, Attack::Shooter, 16, World::CursedForest, 1.8f, 2.5f, 1.27f},
        {Type::Fast, 0, Attack::Shooter, 16, World::AshWastes, 1.25f, 1.7f, 1.27f},
        {Type::Boss, 0, Attack::Primary, 1, World::AshWastes, 1.35f, 1.35f, 1.28f},
        {Type::GreatBoss, 0, Attack::Primary, 16, World::CursedForest, 0.86f, 0.86f, 1.375f},
        {Type::GreatBoss, 1, Attack::Primary, 16, World::AshWastes, 0.86f, 0.86f, 1.655f},
        {Type::Boss, 1, Attack::Special, 1, World::AshWastes, 2.5f, 2.5f, 1.0f},
        {Type::Boss, 1, Attack::Special, 16, World::CursedForest, 3.1f, 3.1f, 1.0f},
        {Type::GreatBoss, 0, Attack::Special, 1, World::AshWastes, 3.6f, 3.6f, 1.22f},
        {Type::GreatBoss, 1, Attack::Special, 16, World::AshWastes, 3.6f, 3.6f, 1.49f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.type) << " variant " << c.variant
                                        << " wave " << c.wave << " world " << static_cast<int>(c.world));
        a.enemies().clear();
        a.wave() = c.wave;
        a.world() = c.world;
        QuillfernGame::Enemy& enemy = place(c.type, {3.0f, 4.0f});
        enemy.variant = c.variant;
        arm(enemy, c.attack);
        std::mt19937 replayed = a.randomEngine();
        // The draw is made over the undivided range and the divisor applied afterwards, so a
        // single replayed value predicts the timer at any wave.
        const float delay = c.delayLow != c.delayHigh ? replay(replayed, c.delayLow, c.delayHigh) : c.delayLow;
        game.updateEnemies(dt);
        EXPECT_NEAR(timerOf(a.enemies()[0], c.attack), delay / c.divisor, 1e-6f);
    }
}

struct HoldCase {
    float x;
    bool moves;
    bool fires;
};

TEST_F(EnemiesTest, ShooterHoldsInsideFivePointTwoUnitsAndFiresWithinEight) {
    const HoldCase cases[] = {
        {5.2f, true, true},   // squared distance 27.039997: still walks
        {5.19f, false, true}, // holds, yet aims and fires
        {8.0f, true, true},   // squared distance 64: in range
        {8.01f, true, false}, // out of range: the timer runs on below zero
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        a.enemies().clear();
        a.projectiles().clear();
        QuillfernGame::Enemy& shooter = place(Type::Basic, {c.x, 0.0f});
        arm(shooter, Attack::Shooter);
        game.updateEnemies(dt);
        const QuillfernGame::Enemy& enemy = a.enemies()[0];
        // The shooter is on the x axis at speed 1, so a walking step brings it nearer by exactly
        // dt, while a holding one must keep its position to the last bit.
        EXPECT_EQ(enemy.position.x, c.moves ? c.x - dt : c.x);
        EXPECT_EQ(enemy.position.y, 0.0f);
        EXPECT_EQ(a.projectiles().size(), c.fires ? 1u : 0u);
        // Out of range, the timer is neither reset nor stopped at zero, which leaves the attack
        // due.
        if (!c.fires) {
            EXPECT_EQ(enemy.shotTimer, -dt);
        }
    }
}

TEST_F(EnemiesTest, EnemyWalksStraightAtThePlayerAndItsAttackTimersHaveNoFloor) {
    a.playerPosition() = {1.0f, 1.0f};
    // The offset to the player is (-3, -4) with length 5, and speed 2 over half a second covers
    // one unit, so the enemy ends at about (3.4, 4.2).
    QuillfernGame::Enemy& walker = place(Type::Heavy, {4.0f, 5.0f});
    walker.speed = 2.0f;
    walker.shotTimer = 0.1f;
    walker.specialTimer = 0.1f;
    game.updateEnemies(0.5f);
    const QuillfernGame::Enemy& enemy = a.enemies()[0];
    // The offset divided by its length, times speed, times the step.
    EXPECT_EQ(enemy.position.x, 4.0f + -3.0f / 5.0f * 2.0f * 0.5f);
    // The comparison is exact, so the expression keeps a fixed order of operations. Multiplying
    // speed by the step first could change the last bit.
    EXPECT_EQ(enemy.position.y, 5.0f + -4.0f / 5.0f * 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(enemy.shotTimer, -0.4f);
    EXPECT_FLOAT_EQ(enemy.specialTimer, -0.4f);
    // Both timers have run out, yet a heavy enemy without the shooter flag has no attack for them
    // to trigger.
    EXPECT_TRUE(a.projectiles().empty());
}

// "On the player" is a squared distance of at most 0.000001; 0.0006² + 0.0008² is exactly that.
TEST_F(EnemiesTest, BossOnThePlayerStaysAndItsAimedShotsStandStillWhileItsRingFlies) {
    QuillfernGame::Enemy& boss = place(Type::GreatBoss, {0.0006f, 0.0008f});
    boss.variant = 1;
    // Both attacks are due in one step, which fixes their order: the primary shots enter the list
    // before the special ones.
    boss.shotTimer = 0.0f;
    boss.specialTimer = 0.0f;
    game.updateEnemies(dt);
    EXPECT_EQ(a.enemies()[0].position.x, 0.0006f);
    EXPECT_EQ(a.enemies()[0].position.y, 0.0008f);
    // The primary fan of five first, then the ring of eight, then the four flanking shots.
    const auto& shots = a.projectiles();
    ASSERT_EQ(shots.size(), 17u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "shot " << i);
        const bool ringShot = i >= 5 && i < 13;
        const float speed = std::sqrt(QuillfernGame::lengthSquared(shots[i].velocity));
        // An aimed shot takes its direction from the offset to the player, which counts as zero
        // this close, so it has no speed. Ring shots use world angles and keep their 2.55. Damage
        // does not depend on the direction and stays the same for both.
        EXPECT_NEAR(speed, ringShot ? 2.55f : 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(shots[i].damage, i < 5 ? 0.768f : ringShot ? 1.8f : 0.816f);
    }
}

TEST_F(EnemiesTest, ContactHurtsOncePerSecondFromTheDistanceBeforeTheMove) {
    // With a reach of 0.53 this enemy, at 0.5, hits in the first and third steps, taking 6 each
    // time. The other hits in the second for 4, so health goes 94, 90, 84.
    QuillfernGame::Enemy& standing = place(Type::Basic, {0.5f, 0.0f});
    standing.speed = 0.0f;
    standing.radius = 0.25f; // reach 0.53
    standing.damage = 6.0f;
    QuillfernGame::Enemy& arriving = place(Type::Fast, {0.0f, 0.6f});
    arriving.radius = 0.25f;
    arriving.damage = 4.0f;

    game.updateEnemies(0.1f); // the arriving enemy steps from 0.6 to 0.5 without a hit
    EXPECT_EQ(a.health(), 94.0f);
    EXPECT_EQ(a.enemies()[0].contactCooldown, 1.0f);
    // An unused contact cooldown stays at 0 after a step of 0.1 instead of going to -0.1. It has a
    // floor, which the attack timers lack.
    EXPECT_EQ(a.enemies()[1].contactCooldown, 0.0f);
    EXPECT_EQ(hurtSounds(), 1);

    // Stopping it keeps the distance at 0.5, so the later steps test the cooldown alone.
    a.enemies()[1].speed = 0.0f;
    game.updateEnemies(0.5f);
    EXPECT_EQ(a.health(), 90.0f);
    EXPECT_EQ(a.enemies()[0].contactCooldown, 0.5f);
    game.updateEnemies(0.5f);
    EXPECT_EQ(a.health(), 84.0f);
    EXPECT_EQ(a.enemies()[0].contactCooldown, 1.0f);
    EXPECT_EQ(a.enemies()[1].contactCooldown, 0.5f);
    // Three hits since SetUp, one sound each. Steps spent waiting on a cooldown add none.
    EXPECT_EQ(hurtSounds(), 3);
}

struct ReachCase {
    float radius;
    float x;
    bool hurts;
};

// Contact reaches the enemy's radius plus 0.28, its limit included.
TEST_F(EnemiesTest, ContactReachIncludesItsLimit) {
    const ReachCase cases[] = {
        {0.22f, 0.5f, true},    // reach exactly 0.5
        {0.22f, 0.505f, false}, // just beyond it
        {0.25f, 0.53f, true},
        {0.25f, 0.535f, false},
        {0.8f, 1.08f, true},
        {0.8f, 1.09f, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " at " << c.x);
        a.enemies().clear();
        // Health is restored for each case, or a second hit would leave 80 and fail against the
        // fixed 90. The fresh enemy likewise brings no cooldown from an earlier hit.
        a.health() = 100.0f;
        QuillfernGame::Enemy& enemy = place(Type::Basic, {c.x, 0.0f});
        enemy.speed = 0.0f;
        enemy.radius = c.radius;
        game.updateEnemies(dt);
        EXPECT_EQ(a.health(), c.hurts ? 90.0f : 100.0f);
    }
}

TEST_F(EnemiesTest, ContactCooldownRunsDownToExactlyZeroAndHurtsAtOnceThen) {
    QuillfernGame::Enemy& enemy = place(Type::Basic, {0.2f, 0.0f});
    enemy.speed = 0.0f;
    // The step of 0.016 is longer than what is left, so the cooldown expires and the hit lands in
    // that same step. It then restarts at a full 1 second, not at 0.994, so the excess is lost.
    enemy.contactCooldown = 0.01f;
    a.health() = 5.0f;
    enemy.damage = 8.0f;
    game.updateEnemies(0.016f);
    EXPECT_EQ(a.health(), -3.0f); // not clamped here: the world step ends the run
    EXPECT_EQ(a.enemies()[0].contactCooldown, 1.0f);
}

} // namespace
