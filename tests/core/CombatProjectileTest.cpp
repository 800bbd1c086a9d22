// CombatProjectileTest.cpp — projectiles in flight: movement and life, hostile hits on the
// player, player hits with pierce in index order, Leech, and the breaks they cause.
#include "core/Shuffle.hpp"
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Vec2 = QuillfernGame::Vec2;
using Projectile = QuillfernGame::Projectile;
using Screen = QuillfernGame::Screen;
using BarrelBuff = QuillfernGame::BarrelBuff;

class Projectiles : public testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        a.screen() = Screen::Playing;
        // The player is parked far from the origin, where the tests place their shots and targets;
        // tests of hits on the player move it back.
        a.playerPosition() = {-20.0f, -20.0f};
        kelvo::headless::clearRecords();
    }

    void addEnemy(Vec2 position, float health) {
        QuillfernGame::Enemy enemy;
        enemy.position = position;
        enemy.health = health;
        enemy.maxHealth = health;
        enemy.radius = 0.3f;
        a.enemies().push_back(enemy);
    }
    // A resting player shot at the origin.
    void addShot(int pierce, float damage = 18.0f) {
        // The values are position, velocity, damage, radius, life, pierce and the hostile flag.
        // With no velocity the shot stays put, so what it hits depends on where the targets are
        // and not on the step length.
        a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, damage, 0.1f, 2.0f, pierce, false});
    }
};

} // namespace

TEST_F(Projectiles, MoveAndAgeAndAnExpiringShotHitsNothing) {
    addEnemy({0.0f, 0.0f}, 50.0f);
    // Its life of 0.01 runs out within the 0.016 step. It overlaps the enemy, so the untouched
    // health shows that ageing comes before the hit tests.
    a.projectiles().push_back({{0.0f, 0.0f}, {8.5f, 0.0f}, 18.0f, 0.1f, 0.01f, 0, false});
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 18.0f, 0.1f, 0.016f, 0, false}); // ends at exactly 0
    a.projectiles().push_back({{1.0f, 1.0f}, {0.0f, 2.0f}, 18.0f, 0.1f, 1.0f, 0, false});
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.enemies()[0].health, 50.0f);
    ASSERT_EQ(a.projectiles().size(), 1u);
    // The survivor moved into the freed slot and was still updated in this step.
    EXPECT_EQ(a.projectiles()[0].position.y, 1.0f + 2.0f * 0.016f);
    EXPECT_EQ(a.projectiles()[0].life, 1.0f - 0.016f);
}

TEST_F(Projectiles, HostileShotHurtsOnlyThePlayer) {
    a.playerPosition() = {0.3f, 0.0f};
    a.effectsVolume() = 0.5f;
    addEnemy({0.0f, 0.0f}, 50.0f);
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 7.0f, 0.1f, 7.0f, 0, true});
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 7.0f, 0.1f, 7.0f, 0, true});
    // A step of zero length tests overlap alone, with no movement or ageing. Two hits of 7 take
    // the health from 100 to 86, and each plays its own sound.
    game.updateProjectiles(0.0f);
    EXPECT_FLOAT_EQ(a.health(), 86.0f);
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_EQ(a.enemies()[0].health, 50.0f);
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 2u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.hurtClip());
    EXPECT_EQ(kelvo::headless::playedSounds()[0].volume, 0.5f);

    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 7.0f, 0.1f, 7.0f, 0, true});
    // At 0.3 the shot reached the player and at 0.4 it does not, so it stays in flight.
    a.playerPosition() = {0.4f, 0.0f};
    game.updateProjectiles(0.0f);
    EXPECT_EQ(a.projectiles().size(), 1u);
}

TEST_F(Projectiles, HitsIncludeTheLimitOfBothRadii) {
    a.playerPosition() = {0.0f, -0.5f};
    addEnemy({0.5f, 0.0f}, 50.0f);
    // The radii 0.25 + 0.25 equal the distance 0.5, and these values are exact in binary, so the
    // test sits on the limit itself. A strict comparison would miss.
    a.enemies()[0].radius = 0.25f;
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 18.0f, 0.25f, 2.0f, 0, false});
    a.projectiles().push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 7.0f, 0.25f, 7.0f, 0, true});
    game.updateProjectiles(0.0f);
    EXPECT_EQ(a.enemies()[0].health, 32.0f);
    EXPECT_EQ(a.health(), 93.0f);
    EXPECT_TRUE(a.projectiles().empty());
}

TEST_F(Projectiles, WithoutPierceTheLowestIndexIsHitWhicheverIsNearer) {
    // The distance 0.35 is within 0.1 + 0.3 = 0.4, so the first enemy is touched, though the
    // second stands right on the shot.
    addEnemy({0.35f, 0.0f}, 50.0f);
    addEnemy({0.0f, 0.0f}, 50.0f);
    addShot(0);
    game.updateProjectiles(0.0f);
    EXPECT_EQ(a.enemies()[0].health, 32.0f);
    EXPECT_EQ(a.enemies()[1].health, 50.0f);
    EXPECT_TRUE(a.projectiles().empty());
}

TEST_F(Projectiles, PierceCarriesTheShotOnUntilAHitFindsItEmpty) {
    addEnemy({0.0f, 0.0f}, 50.0f);
    a.crates().push_back({{0.2f, 0.0f}, 30.0f, 30.0f, 0.38f, 0.0f, 0.0f});
    a.barrels().push_back({{0.0f, 0.2f}, 30.0f, 30.0f, 0.34f, 0.0f});
    // The enemy hit spends the one pierce, the crate hit finds none left and ends the shot, and
    // the barrel is not reached. A pierce of n therefore allows n + 1 hits.
    addShot(1);
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.enemies()[0].health, 32.0f);
    EXPECT_EQ(a.crates()[0].health, 12.0f);
    EXPECT_EQ(a.crates()[0].hitFlash, 0.14f);
    EXPECT_EQ(a.barrels()[0].health, 30.0f);
    EXPECT_TRUE(a.projectiles().empty());

    // Enemy, crate and barrel take the pierce from 3 to 0. The crate's 12 health is used up by 18
    // damage, and breaking it costs a pierce like any other hit. The shot survives at 0 because no
    // further hit follows.
    addShot(3);
    game.updateProjectiles(0.016f);
    ASSERT_EQ(a.projectiles().size(), 1u);
    EXPECT_EQ(a.projectiles()[0].pierce, 0);
    EXPECT_EQ(a.barrels()[0].health, 12.0f);
    EXPECT_EQ(a.barrels()[0].hitFlash, 0.14f);
}

TEST_F(Projectiles, AKillMovesTheLastEnemyIntoTheSlotAndItIsTestedToo) {
    addEnemy({0.0f, 0.0f}, 10.0f);
    addEnemy({0.1f, 0.0f}, 10.0f);
    addEnemy({9.0f, 0.0f}, 10.0f);
    addEnemy({0.2f, 0.0f}, 10.0f);
    // Traced by position: 0.0 dies and 0.2 moves into slot 0, is tested there and dies; 9.0 moves
    // in and is missed; then 0.1 dies in slot 1. Stepping on after the first kill would skip 0.2
    // and give two kills. The third hit finds the pierce at 0 and ends the shot.
    addShot(2);
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.kills(), 3);
    ASSERT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(a.enemies()[0].position.x, 9.0f);
    EXPECT_TRUE(a.projectiles().empty());
}

TEST_F(Projectiles, LeechHealsFromTheFullDamageOfEnemyHitsOnly) {
    // No healing without the buff.
    a.health() = 50.0f;
    addEnemy({0.0f, 0.0f}, 50.0f);
    addShot(0, 25.0f);
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.enemies()[0].health, 25.0f);
    EXPECT_EQ(a.health(), 50.0f);
    a.enemies().clear();

    a.leechTimer() = 3.0f;
    // The enemy has 5 health but takes a hit of 25, so healing by health actually removed would
    // give 0.4 instead of 2.
    addEnemy({0.0f, 0.0f}, 5.0f);
    // The same shot goes on into the crate; if that hit healed too, the health would end at 54.
    a.crates().push_back({{0.0f, 0.0f}, 30.0f, 30.0f, 0.38f, 0.0f, 0.0f});
    addShot(1, 25.0f);
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.kills(), 1);
    EXPECT_EQ(a.health(), 50.0f + 0.08f * 25.0f);

    // Healing 2 from here would pass the maximum, so the result is cut to 100. The damaged crate
    // is still at the origin, but this shot has no pierce and stops at the enemy.
    a.health() = 99.5f;
    addEnemy({0.0f, 0.0f}, 50.0f);
    addShot(0, 25.0f);
    game.updateProjectiles(0.016f);
    EXPECT_EQ(a.health(), 100.0f);
}

struct ScanOrderCase {
    const char* name;
    bool enemy;
    bool crate;
    bool barrel;
    int hit; // the one record hit: 0 enemy, 1 crate, 2 barrel
};

// A shot without pierce that overlaps several kinds of record hits the first in the order
// enemies, crates, barrels.
TEST_F(Projectiles, ShotWithoutPierceHitsEnemiesBeforeCratesBeforeBarrels) {
    // Each pair overlaps fully at the origin, so distance cannot decide. With 50 health a hit of
    // 18 leaves 32 and breaks nothing, which keeps the record at index 0 for the checks.
    const ScanOrderCase cases[] = {
        {"EnemyAndCrate", true, true, false, 0},
        {"EnemyAndBarrel", true, false, true, 0},
        {"CrateAndBarrel", false, true, true, 1},
    };
    for (const ScanOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        a.enemies().clear();
        a.crates().clear();
        a.barrels().clear();
        if (c.enemy) {
            addEnemy({0.0f, 0.0f}, 50.0f);
        }
        if (c.crate) {
            a.crates().push_back({{0.0f, 0.0f}, 50.0f, 50.0f, 0.38f, 0.0f, 0.0f});
        }
        if (c.barrel) {
            a.barrels().push_back({{0.0f, 0.0f}, 50.0f, 50.0f, 0.34f, 0.0f});
        }
        addShot(0);
        game.updateProjectiles(0.016f);
        EXPECT_TRUE(a.projectiles().empty());
        if (c.enemy) {
            EXPECT_EQ(a.enemies()[0].health, c.hit == 0 ? 32.0f : 50.0f);
        }
        if (c.crate) {
            EXPECT_EQ(a.crates()[0].health, c.hit == 1 ? 32.0f : 50.0f);
        }
        if (c.barrel) {
            EXPECT_EQ(a.barrels()[0].health, c.hit == 2 ? 32.0f : 50.0f);
        }
    }
}

// A hit that brings health to exactly 0 breaks the record.
TEST_F(Projectiles, HealthAtExactlyZeroKillsOrBreaks) {
    addEnemy({0.0f, 0.0f}, 18.0f);
    addShot(0);
    game.updateProjectiles(0.016f);
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_EQ(a.kills(), 1);

    // The health is 18 of 45, so the break must follow from the current health and not from the
    // maximum.
    a.crates().push_back({{0.0f, 0.0f}, 18.0f, 45.0f, 0.38f, 0.0f, 0.0f});
    addShot(0);
    game.updateProjectiles(0.016f);
    EXPECT_TRUE(a.crates().empty());

    a.barrels().push_back({{0.0f, 0.0f}, 18.0f, 90.0f, 0.34f, 0.0f});
    addShot(0);
    game.updateProjectiles(0.016f);
    EXPECT_TRUE(a.barrels().empty());
    // Breaking a barrel, unlike the crate above, also leaves the playing screen for the choice of
    // a buff.
    EXPECT_EQ(a.screen(), Screen::BarrelChoice);
}

TEST_F(Projectiles, TwoBarrelsBrokenInOneStepOpenTheChoiceOnceWithTheSecondOrder) {
    a.barrels().push_back({{0.0f, 0.0f}, 1.0f, 30.0f, 0.34f, 0.0f});
    a.barrels().push_back({{0.1f, 0.0f}, 1.0f, 30.0f, 0.34f, 0.0f});
    // Starts away from 0 so that the reset of the cursor can be seen.
    a.barrelSelection() = 2;
    // One pierce lets the shot break the first barrel and go on to the second, although the first
    // break has already asked for the choice screen.
    addShot(1);
    a.randomEngine().seed(5);
    std::mt19937 replay(5);
    std::array<BarrelBuff, 3> order{};
    for (int brk = 0; brk < 2; ++brk) {
        // The list is reset before each shuffle, because each break shuffles the same starting
        // order. Shuffling the first result again would generally give another order from the same
        // draws.
        order = {BarrelBuff::Fury, BarrelBuff::Haste, BarrelBuff::Leech};
        quillfern::shuffleUniformly(std::span<BarrelBuff>(order), replay);
    }
    game.updateProjectiles(0.016f);
    EXPECT_TRUE(a.barrels().empty());
    EXPECT_EQ(a.screen(), Screen::BarrelChoice);
    EXPECT_EQ(a.barrelSelection(), 0);
    EXPECT_EQ(a.barrelChoices(), order);
    // Equal engine states show that both breaks shuffled and that nothing else in the step took a
    // draw.
    EXPECT_EQ(a.randomEngine(), replay);
}
