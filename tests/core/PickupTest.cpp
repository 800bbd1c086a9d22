// PickupTest.cpp — pickups drawn in by the ordinary pull and the magnet, collected within
// reach, and what each kind gives; experience that raises levels while collecting.
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using Vec2 = QuillfernGame::Vec2;
using Pickup = QuillfernGame::Pickup;
using PickupKind = QuillfernGame::PickupKind;
using Screen = QuillfernGame::Screen;

// The framework builds a new fixture, and so a new game, for each test, which keeps gold, level
// and experience from carrying over. The sound records sit outside the game, so SetUp has to clear
// them itself.
class Pickups : public testing::Test {
protected:
    QuillfernGame game;
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        // Experience starts a level-up only on the playing screen, so the level-up tests below
        // depend on this.
        a.screen() = Screen::Playing;
        kelvo::headless::clearRecords();
    }

    // The age starts at 0, which lets a test read the time passed straight from it. Positions are
    // absolute, and most tests rely on the player standing at the origin, so that x or y is also
    // the distance.
    void drop(Vec2 position, PickupKind kind = PickupKind::Gold, int value = 1) {
        a.pickups().push_back({position, kind, value, 0.0f});
    }
};

// One pull case: a magnet above 0 is the time left on its timer and puts the magnet's rule in
// force, while 0 leaves the ordinary pull. Speed is the expected approach in units per second.
struct PullRow {
    float magnet;
    float pickupRange;
    float distance;
    float speed; // 0: stays put
};

} // namespace

TEST_F(Pickups, PullSpeedDependsOnTheRuleInForce) {
    // The ordinary pull ends at 1.7 times the pickup range, here 2.04, and grows stronger nearer
    // the player: at 1.5 it is 3 + 8 * (1 - 1.5 / 2.04), about 5.12.
    const float reach = 1.2f * 1.7f;
    // Both limits are exclusive, so a pickup exactly at 2.04, or at 6.0 under the magnet, stays
    // put. The last row shows that the magnet replaces the ordinary pull instead of adding to it:
    // a range of 5 would reach 8.5 and draw in a pickup at 7, yet it does not move.
    const std::array<PullRow, 7> rows{{
        {0.0f, 1.2f, 1.5f, 3.0f + 8.0f * (1.0f - 1.5f / reach)},
        {0.0f, 1.2f, reach, 0.0f},
        {0.0f, 1.2f, 2.5f, 0.0f},
        {2.0f, 1.2f, 5.9f, 8.0f},
        {2.0f, 1.2f, 6.0f, 0.0f},
        {2.0f, 1.2f, 1.5f, 8.0f},
        {2.0f, 5.0f, 7.0f, 0.0f},
    }};
    // The step is short enough that no row ends inside its pickup range: the fastest pull covers
    // 0.08, taking 1.5 to 1.42, still outside 1.2. A longer step could collect the pickup and
    // leave nothing to measure.
    constexpr float dt = 0.01f;
    for (const PullRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "magnet " << row.magnet << " distance " << row.distance);
        a.pickups().clear();
        a.magnetTimer() = row.magnet;
        a.pickupRange() = row.pickupRange;
        drop({row.distance, 0.0f});
        game.updatePickups(dt);
        ASSERT_EQ(a.pickups().size(), 1u);
        EXPECT_FLOAT_EQ(a.pickups()[0].position.x, row.distance - row.speed * dt);
        EXPECT_EQ(a.pickups()[0].position.y, 0.0f);
        EXPECT_EQ(a.pickups()[0].age, dt);
    }
}

TEST_F(Pickups, PickupOnThePlayerIsCollectedWithoutMoving) {
    a.playerPosition() = {4.0f, 4.0f};
    drop({4.0f, 4.0f}, PickupKind::Gold, 7);
    // This one is about 0.0005 away, close enough to have no pull direction but not exactly on the
    // player, so both the zero and the nearly zero distance are covered.
    drop({4.0005f, 4.0f}, PickupKind::Gold, 3);
    game.updatePickups(0.016f);
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_EQ(a.gold(), 10);
}

namespace {

// One case just inside or just outside the dead zone, with the pickup range set below the
// distance.
struct DeadZoneRow {
    float magnet;
    float pickupRange;
    float distance;
    bool pulled;
};

} // namespace

// Closer than 0.001 a pickup has no direction to be pulled in, under either rule; a pickup
// range smaller still keeps it from being collected, so whether it moved shows.
TEST_F(Pickups, PickupInsideTheDeadZoneIsNotPulledByEitherRule) {
    // The ordinary reach here is 0.0008 * 1.7 = 0.00136, so 0.0009 and 0.0011 both lie within it
    // and only the dead zone can hold the nearer one still.
    const std::array<DeadZoneRow, 4> rows{{
        {0.0f, 0.0008f, 0.0009f, false},
        {0.0f, 0.0008f, 0.0011f, true},
        {3.0f, 0.0001f, 0.0009f, false},
        {3.0f, 0.0001f, 0.0011f, true},
    }};
    for (const DeadZoneRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "magnet " << row.magnet << " distance " << row.distance);
        a.pickups().clear();
        a.magnetTimer() = row.magnet;
        a.pickupRange() = row.pickupRange;
        drop({row.distance, 0.0f});
        game.updatePickups(0.01f);
        ASSERT_EQ(a.pickups().size(), 1u);
        // Only the fact of moving is compared, because a pulled pickup overshoots: at speed 8 a
        // step of 0.01 carries it 0.08, far past the player and out of the tiny range again.
        EXPECT_EQ(a.pickups()[0].position.x != row.distance, row.pulled);
    }
}

TEST_F(Pickups, PickupExactlyAtThePickupRangeIsCollected) {
    // 0.5 and its square are exact in floating point, and the zero time step keeps the pull from
    // shortening the distance, so this really tests the inclusive limit.
    a.pickupRange() = 0.5f;
    drop({0.0f, 0.5f}, PickupKind::Gold, 4);
    game.updatePickups(0.0f);
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_EQ(a.gold(), 4);
}

TEST_F(Pickups, PickupCarriedPastThePlayerIsStillCollected) {
    // The distance that counts is the one after the move. With a range of 1.2 the pull at 1.3 is
    // about 5.9, so a quarter second carries the pickup some 1.48, to about 0.18 beyond the
    // player.
    drop({1.3f, 0.0f}, PickupKind::Gold, 5);
    game.updatePickups(0.25f);
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_EQ(a.gold(), 5);
}

TEST_F(Pickups, MagnetCollectedInAStepPullsThePickupsAfterIt) {
    // The magnet must come first in the array: pickups are handled in order, and its timer has to
    // be running before the next one is looked at. That one then moves 8 * 0.1 = 0.8.
    a.pickups().push_back({{0.0f, 0.0f}, PickupKind::Magnet, 4, 0.0f});
    drop({5.0f, 0.0f});
    game.updatePickups(0.1f);
    EXPECT_EQ(a.magnetTimer(), 4.0f);
    ASSERT_EQ(a.pickups().size(), 1u);
    EXPECT_FLOAT_EQ(a.pickups()[0].position.x, 5.0f - 0.8f);
}

namespace {

// The starting state, the pickup's kind and value, and the state expected after collecting it.
// Damage and gold have no starting column because the loop resets them for each row.
struct CollectRow {
    PickupKind kind;
    int value;
    float health, maxHealth, magnet;
    float expectHealth, expectMaxHealth, expectDamage, expectMagnet;
    int expectGold;
};

} // namespace

TEST_F(Pickups, EachKindGivesItsReward) {
    // Healing stops at the maximum, so 90 + 15 gives 100. An item of value 2 raises health and
    // maximum alike by 20 and damage by 16 percent. A magnet keeps the longer of the two times:
    // 1.5 becomes 4, but 6 stays 6.
    const std::array<CollectRow, 6> rows{{
        {PickupKind::Gold, 9, 100.0f, 100.0f, 0.0f, 100.0f, 100.0f, 18.0f, 0.0f, 9},
        {PickupKind::Heal, 15, 40.0f, 100.0f, 0.0f, 55.0f, 100.0f, 18.0f, 0.0f, 0},
        {PickupKind::Heal, 15, 90.0f, 100.0f, 0.0f, 100.0f, 100.0f, 18.0f, 0.0f, 0},
        {PickupKind::Item, 2, 100.0f, 100.0f, 0.0f, 120.0f, 120.0f, 18.0f * (1.0f + 0.08f * 2.0f), 0.0f, 0},
        {PickupKind::Magnet, 4, 100.0f, 100.0f, 1.5f, 100.0f, 100.0f, 18.0f, 4.0f, 0},
        {PickupKind::Magnet, 4, 100.0f, 100.0f, 6.0f, 100.0f, 100.0f, 18.0f, 6.0f, 0},
    }};
    a.effectsVolume() = 0.8f;
    for (const CollectRow& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        a.health() = row.health;
        a.maxHealth() = row.maxHealth;
        a.magnetTimer() = row.magnet;
        a.damage() = 18.0f;
        a.gold() = 0;
        kelvo::headless::clearRecords();
        // Calling this directly leaves out pull and range, so only the reward and its sound are
        // tested.
        game.collectPickup({{0.0f, 0.0f}, row.kind, row.value, 0.0f});
        EXPECT_EQ(a.health(), row.expectHealth);
        EXPECT_EQ(a.maxHealth(), row.expectMaxHealth);
        EXPECT_EQ(a.damage(), row.expectDamage);
        EXPECT_EQ(a.magnetTimer(), row.expectMagnet);
        EXPECT_EQ(a.gold(), row.expectGold);
        ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
        EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.pickupClip());
        // The tick plays at 0.45 of the effects volume, here 0.36.
        EXPECT_FLOAT_EQ(kelvo::headless::playedSounds()[0].volume, 0.45f * 0.8f);
    }
}

TEST_F(Pickups, TwoOrbsInOneStepStartOneLevelUpAndTheCardChainsTheNext) {
    drop({0.0f, 0.0f}, PickupKind::Experience, 30);
    drop({0.1f, 0.0f}, PickupKind::Experience, 30);
    game.updatePickups(0.016f);
    // Level 1 needs 10, so the first orb leaves 20 and opens the offer. The second only adds its
    // 30, giving 50, although 24 would already pay for another level.
    EXPECT_EQ(a.level(), 2);
    EXPECT_EQ(a.experience(), 50);
    EXPECT_EQ(a.experienceNeeded(), 24);
    EXPECT_EQ(a.screen(), Screen::LevelUp);
    // The level-up chime sounds before the first pickup's tick.
    const auto& sounds = kelvo::headless::playedSounds();
    // One chime and two ticks: a second chime would mean that the second orb had started a
    // level-up of its own.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].clip, &a.rewardClip());
    EXPECT_EQ(sounds[1].clip, &a.pickupClip());
    EXPECT_EQ(sounds[2].clip, &a.pickupClip());

    // Taking the card pays the waiting level at once, 50 - 24 = 26, and opens the next offer. The
    // 26 left are short of the 31 now needed.
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.level(), 3);
    EXPECT_EQ(a.experience(), 26);
    EXPECT_EQ(a.experienceNeeded(), 31);
    EXPECT_EQ(a.screen(), Screen::LevelUp);
}

TEST_F(Pickups, HundredExperienceChainsToLevelFour) {
    // One gain pays for one level, 100 - 10 = 90; each card taken then pays for the next: 90 - 24
    // = 66, and 66 - 31 = 35.
    game.gainExperience(100);
    EXPECT_EQ(a.level(), 2);
    EXPECT_EQ(a.experience(), 90);
    EXPECT_EQ(a.experienceNeeded(), 24);
    a.effectsVolume() = 0.3f;
    kelvo::headless::clearRecords();
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.level(), 3);
    EXPECT_EQ(a.experience(), 66);
    EXPECT_EQ(a.experienceNeeded(), 31);
    // The chained level-up chimes like the first.
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
    // The chime plays at the full effects volume, unlike the pickup tick.
    EXPECT_EQ(kelvo::headless::playedSounds()[0].volume, 0.3f);
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.level(), 4);
    EXPECT_EQ(a.experience(), 35);
    EXPECT_EQ(a.experienceNeeded(), 38);
    kelvo::headless::clearRecords();
    // 35 is below the 38 needed, so this card ends the chain: play resumes and no chime sounds.
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.level(), 4);
    EXPECT_EQ(a.screen(), Screen::Playing);
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());
}

TEST_F(Pickups, ExperienceExactlyAtTheThresholdLevelsUpAndChains) {
    // Reaching the threshold is enough: 10 - 10 leaves 0, where a strict comparison would leave
    // the player at level 1.
    game.gainExperience(10);
    EXPECT_EQ(a.level(), 2);
    EXPECT_EQ(a.experience(), 0);
    EXPECT_EQ(a.experienceNeeded(), 24);
    // Experience gathered while the offer stands pays for the next level once a card is taken.
    game.gainExperience(24);
    EXPECT_EQ(a.level(), 2);
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.level(), 3);
    EXPECT_EQ(a.experience(), 0);
    EXPECT_EQ(a.screen(), Screen::LevelUp);
}

TEST_F(Pickups, ExperienceOffThePlayingScreenStartsNoLevelUp) {
    a.screen() = Screen::BarrelChoice;
    // 15 is above the 10 that level 1 needs, so the screen alone holds the level-up back, and the
    // experience is kept in full.
    game.gainExperience(15);
    EXPECT_EQ(a.experience(), 15);
    EXPECT_EQ(a.level(), 1);
    EXPECT_EQ(a.screen(), Screen::BarrelChoice);
}
