// CombatAutoAttackTest.cpp — the automatic weapon: what it aims at, when it fires, and how each
// shot of a volley is built and how many random draws it takes.
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

using Vec2 = QuillfernGame::Vec2;

// The game's random float in [0, 1) from one raw draw.
float unitDraw(std::mt19937& engine) {
    // Scales a 32-bit draw by 2^-32. A float holds 24 significant bits, so the largest draws round
    // up to 2^32 and would give exactly 1.
    const float r = static_cast<float>(static_cast<std::uint32_t>(engine())) * 0x1p-32f;
    // 0.99999994 is the largest float below 1, which keeps the upper end of the range open.
    return r >= 1.0f ? 0.99999994f : r;
}

class AutoAttack : public testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    // With accuracy 1 no roll in [0, 1) lies above it, and with critical chance 0 none lies below
    // it, so shots fly straight with plain damage unless a test changes this. A timer at 0 lets
    // the first update fire.
    void SetUp() override {
        a.accuracy() = 1.0f;
        a.critChance() = 0.0f;
        a.attackTimer() = 0.0f;
        kelvo::headless::clearRecords();
    }

    void addEnemy(Vec2 position, float radius = 0.3f) {
        QuillfernGame::Enemy enemy;
        enemy.position = position;
        enemy.health = 50.0f;
        enemy.maxHealth = 50.0f;
        enemy.radius = radius;
        a.enemies().push_back(enemy);
    }
    void addCrate(Vec2 position) { a.crates().push_back({position, 30.0f, 30.0f, 0.38f, 0.0f, 0.0f}); }
    void addBarrel(Vec2 position) { a.barrels().push_back({position, 30.0f, 30.0f, 0.34f, 0.0f}); }

    // Direction of the first shot of the last volley, in radians.
    float firstShotAngle() {
        // at() throws when no shot was fired, so a missing volley fails the test instead of
        // reading past the end.
        const Vec2 v = a.projectiles().at(0).velocity;
        return std::atan2(v.y, v.x);
    }
};

} // namespace

TEST_F(AutoAttack, NearbyCrateComesBeforeANearerEnemy) {
    a.attackRange() = 6.0f;
    // Four units away, and exactly five: the priority range includes its limit.
    for (const Vec2 crate : {Vec2{4.0f, 0.0f}, Vec2{3.0f, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << "crate at " << crate.x << ", " << crate.y);
        a.enemies().clear();
        a.crates().clear();
        a.projectiles().clear();
        a.attackTimer() = 0.0f;
        // The enemy is one unit away at -pi/2, while the crates lie at 0 and about 0.93 radians,
        // so the angle alone tells which target was chosen.
        addEnemy({0.0f, -1.0f});
        addCrate(crate);
        game.updateAutoAttack(0.016f);
        ASSERT_EQ(a.projectiles().size(), 1u);
        EXPECT_NEAR(firstShotAngle(), std::atan2(crate.y, crate.x), 1e-6f);
    }
}

TEST_F(AutoAttack, FarCrateWaitsForTheEnemiesNearerThanIt) {
    a.attackRange() = 6.0f;
    // At 5.5 the crate is inside the attack range of 6 but outside the priority range of 5, so it
    // competes by distance and loses to the enemy at 3. Once that enemy is gone, the same crate is
    // shot at.
    addCrate({5.5f, 0.0f});
    addEnemy({0.0f, 3.0f});
    game.updateAutoAttack(0.016f);
    EXPECT_NEAR(firstShotAngle(), 1.5707964f, 1e-6f);

    a.enemies().clear();
    a.projectiles().clear();
    a.attackTimer() = 0.0f;
    game.updateAutoAttack(0.016f);
    EXPECT_NEAR(firstShotAngle(), 0.0f, 1e-6f);
}

TEST_F(AutoAttack, RangeIsMeasuredBetweenCentresAndIncludesTheLimit) {
    // The enemy's edge is 1.85 - 1.2 = 0.65 from the player, so a range measured to the edge would
    // fire here. At a centre distance of 1.8 it does fire.
    addEnemy({1.85f, 0.0f}, 1.2f);
    game.updateAutoAttack(0.1f);
    EXPECT_TRUE(a.projectiles().empty());
    a.enemies().front().position = {0.0f, -1.8f};
    game.updateAutoAttack(0.1f);
    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_NEAR(firstShotAngle(), -1.5707964f, 1e-6f);
}

TEST_F(AutoAttack, PropsBeyondAShortAttackRangeAreNotShotAt) {
    addCrate({3.0f, 0.0f});
    // Both props lie within the priority distance of five units but past the default attack range:
    // priority decides between reachable targets and does not extend the reach.
    addBarrel({0.0f, -1.9f});
    game.updateAutoAttack(0.1f);
    EXPECT_TRUE(a.projectiles().empty());
    a.crates().front().position = {1.8f, 0.0f};
    game.updateAutoAttack(0.1f);
    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_NEAR(firstShotAngle(), 0.0f, 1e-6f);
}

TEST_F(AutoAttack, EquallyNearTargetsGoToTheOneMetLast) {
    // Both enemies are exactly one unit away; the second lies at angle 0, so a strict "nearer
    // than" comparison would keep the first and give pi/2.
    addEnemy({0.0f, 1.0f});
    addEnemy({1.0f, 0.0f});
    game.updateAutoAttack(0.016f);
    EXPECT_NEAR(firstShotAngle(), 0.0f, 1e-6f);

    a.projectiles().clear();
    a.attackTimer() = 0.0f;
    addCrate({-1.0f, 0.0f});
    // The crate and the barrel tie at one unit as well, and the barrel is met after the crate, so
    // the shot goes to -pi/2 rather than to pi.
    addBarrel({0.0f, -1.0f});
    game.updateAutoAttack(0.016f);
    EXPECT_NEAR(firstShotAngle(), -1.5707964f, 1e-6f);

    // Beyond the priority range the enemies are walked before the props.
    a.enemies().clear();
    a.crates().clear();
    a.barrels().clear();
    a.projectiles().clear();
    a.attackTimer() = 0.0f;
    a.attackRange() = 6.0f;
    // The crate is added first yet expected to win the tie: the order of the walk over the kinds
    // decides, not the order of insertion.
    addCrate({5.5f, 0.0f});
    addEnemy({0.0f, 5.5f});
    game.updateAutoAttack(0.016f);
    EXPECT_NEAR(firstShotAngle(), 0.0f, 1e-6f);
}

// "On the player" is a squared offset of at most 0.000001; 0.0006² + 0.0008² is exactly that.
TEST_F(AutoAttack, TargetOnThePlayerIsShotTowardPlusX) {
    const Vec2 enemyAtPlayer[][2] = {{{2.0f, 3.0f}, {2.0f, 3.0f}}, {{0.0f, 0.0f}, {-0.0006f, 0.0008f}}};
    for (const auto& [player, enemy] : enemyAtPlayer) {
        SCOPED_TRACE(testing::Message() << "enemy at " << enemy.x << ", " << enemy.y);
        a.enemies().clear();
        a.projectiles().clear();
        a.attackTimer() = 0.0f;
        a.playerPosition() = player;
        addEnemy(enemy);
        game.updateAutoAttack(0.016f);
        ASSERT_EQ(a.projectiles().size(), 1u);
        // Exact equality shows the fixed direction was used. Aiming normally at the second pair's
        // offset would give about (-5.1, 6.8) instead.
        EXPECT_EQ(a.projectiles()[0].velocity.x, 8.5f);
        EXPECT_EQ(a.projectiles()[0].velocity.y, 0.0f);
    }
}

TEST_F(AutoAttack, WithoutATargetTheTimerKeepsFallingAndTheFirstTargetIsShotAtOnce) {
    // Two idle steps take the timer from 0 to -0.2; it is not held at 0 while there is nothing to
    // shoot.
    game.updateAutoAttack(0.1f);
    game.updateAutoAttack(0.1f);
    EXPECT_FLOAT_EQ(a.attackTimer(), -0.2f);
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());

    addEnemy({1.0f, 0.0f});
    game.updateAutoAttack(0.1f);
    EXPECT_EQ(a.projectiles().size(), 1u);
    // Firing sets the timer to the full interval of about 0.556 instead of adding to it. Adding to
    // -0.3 would leave about 0.256 and let the idle time speed up the next shot.
    EXPECT_EQ(a.attackTimer(), 1.0f / 1.8f);
}

TEST_F(AutoAttack, TimerWaitsAndHasteShortensTheInterval) {
    addEnemy({1.0f, 0.0f});
    a.attackTimer() = 0.5f;
    game.updateAutoAttack(0.1f);
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_FLOAT_EQ(a.attackTimer(), 0.4f);

    a.attackTimer() = 0.0f;
    a.hasteTimer() = 1.0f;
    game.updateAutoAttack(0.1f);
    // Haste multiplies the rate, not the interval: 1.8 * 1.35 = 2.43 shots a second, or about 0.41
    // seconds between volleys instead of 0.56.
    EXPECT_EQ(a.attackTimer(), 1.0f / (1.8f * 1.35f));

    // A timer that reaches exactly 0 fires.
    a.projectiles().clear();
    // 0.25 has an exact binary form, so the subtraction gives a true 0 and tests the limit without
    // rounding.
    a.attackTimer() = 0.25f;
    game.updateAutoAttack(0.25f);
    EXPECT_EQ(a.projectiles().size(), 1u);
}

TEST_F(AutoAttack, VolleyBuildsEachShotWithSpreadFuryAndCritical) {
    a.playerPosition() = {1.0f, 1.0f};
    addEnemy({1.0f, 2.0f});
    a.projectileCount() = 3;
    a.pierce() = 2;
    a.furyTimer() = 5.0f;
    // Rolls stay below 1, so a chance of 1 makes each shot of the volley critical.
    a.critChance() = 1.0f;
    a.critMultiplier() = 2.5f;
    a.effectsVolume() = 0.5f;
    game.updateAutoAttack(0.016f);

    ASSERT_EQ(a.projectiles().size(), 3u);
    const float base = 1.5707964f;
    // Neighbouring shots are 0.13 radians apart and the fan is centred on the target, which stands
    // straight above the player at pi/2.
    const float offsets[3] = {-0.13f, 0.0f, 0.13f};
    for (std::size_t i = 0; i < 3; ++i) {
        const QuillfernGame::Projectile& shot = a.projectiles()[i];
        EXPECT_NEAR(std::atan2(shot.velocity.y, shot.velocity.x), base + offsets[i], 1e-6f);
        EXPECT_NEAR(std::hypot(shot.velocity.x, shot.velocity.y), 8.5f, 1e-5f);
        EXPECT_EQ(shot.position.x, 1.0f);
        EXPECT_EQ(shot.position.y, 1.0f);
        // Fury and the critical multiply each other: 18 * 1.6 * 2.5 = 72.
        EXPECT_EQ(shot.damage, 18.0f * 1.6f * 2.5f);
        EXPECT_EQ(shot.radius, 0.1f);
        EXPECT_EQ(shot.life, 2.0f);
        EXPECT_EQ(shot.pierce, 2);
        EXPECT_FALSE(shot.hostile);
    }
    const auto& sounds = kelvo::headless::playedSounds();
    // The volley of three plays one sound, at 0.35 * 0.5 = 0.175.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].clip, &a.shotClip());
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.35f * 0.5f);
}

TEST_F(AutoAttack, FullAccuracyTakesTwoDrawsPerShot) {
    addEnemy({1.0f, 0.0f});
    a.projectileCount() = 3;
    a.randomEngine().seed(11);
    std::mt19937 expected(11);
    // Three shots take an accuracy roll and a critical roll each, six in all, even though neither
    // roll can change the outcome here. Comparing whole engine states catches one draw too many or
    // too few.
    expected.discard(6);
    game.updateAutoAttack(0.016f);
    EXPECT_EQ(a.randomEngine(), expected);
    for (const auto& shot : a.projectiles()) {
        EXPECT_EQ(shot.damage, 18.0f);
    }
}

TEST_F(AutoAttack, ShotDeviatesOnlyAboveAccuracyAndCritsOnlyBelowCritChance) {
    addEnemy({1.0f, 0.0f});
    for (const bool critical : {false, true}) {
        SCOPED_TRACE(critical);
        a.projectiles().clear();
        a.attackTimer() = 0.0f;
        a.randomEngine().seed(17);
        std::mt19937 replay(17);
        // Accuracy is set to the very value the shot will roll. An equal roll is not above it, so
        // the shot must still fly straight.
        a.accuracy() = unitDraw(replay);
        const float critRoll = unitDraw(replay);
        // A chance equal to the roll gives no critical, while the next float above it does, which
        // pins the comparison as strictly below. The damage goes from 18 to 36.
        a.critChance() = critical ? std::nextafter(critRoll, 1.0f) : critRoll;
        game.updateAutoAttack(0.016f);
        EXPECT_EQ(a.randomEngine(), replay);
        ASSERT_EQ(a.projectiles().size(), 1u);
        EXPECT_EQ(a.projectiles()[0].velocity.y, 0.0f);
        EXPECT_EQ(a.projectiles()[0].damage, critical ? 18.0f * 2.0f : 18.0f);
    }
}

TEST_F(AutoAttack, PartialAccuracyTakesFourDrawsForADeviatingShot) {
    addEnemy({1.0f, 0.0f});
    a.accuracy() = 0.75f;
    bool sawStraight = false;
    bool sawLeft = false;
    bool sawRight = false;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        a.projectiles().clear();
        a.attackTimer() = 0.0f;
        a.randomEngine().seed(seed);
        std::mt19937 expected(seed);
        const bool deviates = unitDraw(expected) > 0.75f;
        // The second draw picks the side, the third the size.
        float deviation = 0.0f;
        if (deviates) {
            const float sign = unitDraw(expected) < 0.5f ? -1.0f : 1.0f;
            // The size roll is spread over 0.38 to 0.7 radians: a roll of 0.5 gives 0.5 * 0.32 +
            // 0.38 = 0.54. The order of the draws matters, since swapping side and size would
            // change the angle for the same seed.
            deviation = sign * (unitDraw(expected) * (0.7f - 0.38f) + 0.38f);
        }
        // The critical roll comes last, making four draws for a deviating shot and two for a
        // straight one.
        expected.discard(1);
        game.updateAutoAttack(0.016f);
        EXPECT_EQ(a.randomEngine(), expected) << seed;
        const Vec2 velocity = a.projectiles().at(0).velocity;
        // The enemy lies at angle 0, so the deviation is the whole angle and the velocity can be
        // compared exactly.
        EXPECT_EQ(velocity.x, 8.5f * std::cos(deviation)) << seed;
        EXPECT_EQ(velocity.y, 8.5f * std::sin(deviation)) << seed;
        (!deviates ? sawStraight : deviation < 0.0f ? sawLeft : sawRight) = true;
    }
    // Guards the seed range itself: without all three outcomes among the 24 seeds, part of the
    // rule above would go untested.
    EXPECT_TRUE(sawStraight);
    EXPECT_TRUE(sawLeft);
    EXPECT_TRUE(sawRight);
}
