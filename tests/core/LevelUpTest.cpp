// LevelUpTest.cpp — the offer of three upgrade cards and the level-up screen: moving between
// the cards and the reroll button, taking a card and buying rerolls.
#include "core/Shuffle.hpp"
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <vector>

namespace {

using Upgrade = QuillfernGame::Upgrade;
using Rarity = QuillfernGame::UpgradeRarity;
using Choice = QuillfernGame::UpgradeChoice;
using Screen = QuillfernGame::Screen;
using MenuInput = QuillfernGame::MenuInput;

// Turns one raw 32-bit draw into a float in [0, 1) by scaling with 2^-32. It takes exactly one
// draw per call, so a replay engine stays in step with the game's engine.
float unitDraw(std::mt19937& engine) {
    const float r = static_cast<float>(static_cast<std::uint32_t>(engine())) * 0x1p-32f;
    // A float holds 24 significant bits, so the top raw values round up: 4294967295 becomes
    // 4294967296 and the product is exactly 1. The clamp to the largest float below 1 keeps the
    // range half open.
    return r >= 1.0f ? 0.99999994f : r;
}

class LevelUp : public testing::Test {
protected:
    QuillfernGame game;
    // Declared after the game because it is built from it; members are constructed in the order of
    // declaration.
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        a.screen() = Screen::LevelUp;
        // The three cards differ in kind and rarity, so the stat that changes tells which slot was
        // taken. Pierce has to stay in the middle for the test that takes that card.
        a.upgradeChoices() = {Choice{Upgrade::Damage, Rarity::Common}, Choice{Upgrade::Pierce, Rarity::Rare},
                              Choice{Upgrade::MoveSpeed, Rarity::Epic}};
        // The sound records live outside the game object, so what earlier tests played would
        // otherwise be counted here.
        kelvo::headless::clearRecords();
    }

    // The offer that generateUpgradeChoices must make from this seed and these candidates.
    static std::array<Choice, 3> expectedOffer(std::uint32_t seed, std::vector<Upgrade> candidates) {
        // The candidates come in by value because the shuffle reorders them in place. The list
        // must hold at least three kinds, since the first three after the shuffle become the
        // cards.
        std::mt19937 replay(seed);
        quillfern::shuffleUniformly(std::span<Upgrade>(candidates), replay);
        std::array<Choice, 3> offer{};
        for (std::size_t card = 0; card < 3; ++card) {
            const float roll = unitDraw(replay);
            // One roll settles the rarity through two thresholds, the lower one tested first: 0.03
            // is Epic, 0.12 is Rare and 0.3 is already Common. That makes 5 % Epic, 25 % Rare and
            // 70 % Common.
            offer[card] = {candidates[card], roll < 0.05f ? Rarity::Epic : roll < 0.3f ? Rarity::Rare : Rarity::Common};
        }
        return offer;
    }
};

bool sameOffer(const std::array<Choice, 3>& left, const std::array<Choice, 3>& right) {
    // Compares slot by slot, so the same cards in another order count as a different offer.
    return std::equal(left.begin(), left.end(), right.begin(), [](Choice l, Choice r) {
        return l.upgrade == r.upgrade && l.rarity == r.rarity;
    });
}

} // namespace

TEST_F(LevelUp, OfferShufflesTheCandidatesThenDrawsEachCardsRarity) {
    std::vector<Upgrade> all;
    // The kinds are listed in the order of their numbers, 0 to 11. The shuffle starts from this
    // order, so it is part of the expected result.
    for (int kind = 0; kind < 12; ++kind) {
        all.push_back(static_cast<Upgrade>(kind));
    }
    int rare = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // The game's engine gets the same seed as the replay in expectedOffer, so both see the
        // same draws.
        a.randomEngine().seed(seed);
        game.generateUpgradeChoices();
        EXPECT_TRUE(sameOffer(a.upgradeChoices(), expectedOffer(seed, all))) << seed;
        const auto& offer = a.upgradeChoices();
        // Checked apart from the replay: the three cards of an offer are of different kinds.
        EXPECT_NE(offer[0].upgrade, offer[1].upgrade);
        EXPECT_NE(offer[1].upgrade, offer[2].upgrade);
        EXPECT_NE(offer[0].upgrade, offer[2].upgrade);
        for (const Choice& card : offer) {
            rare += card.rarity != Rarity::Common ? 1 : 0;
        }
    }
    // 30 % of 600 cards are Rare or Epic.
    EXPECT_NEAR(rare, 180, 45);
}

TEST_F(LevelUp, CappedStatsAreNoLongerOffered) {
    // Five stats stand exactly at their caps, which is already enough to withhold their cards;
    // seven kinds remain.
    a.attackRange() = 6.0f;
    a.accuracy() = 1.0f;
    a.pierce() = 8;
    a.critChance() = 0.75f;
    a.regeneration() = 1.5f;
    // The order matters as much as the content: the same seven kinds listed differently would be
    // shuffled into other cards.
    const std::vector<Upgrade> open{Upgrade::Damage,      Upgrade::MaxHealth,       Upgrade::AttackSpeed,
                                    Upgrade::MoveSpeed,   Upgrade::PickupRange,     Upgrade::ProjectileCount,
                                    Upgrade::CritDamage};
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        a.randomEngine().seed(seed);
        game.generateUpgradeChoices();
        EXPECT_TRUE(sameOffer(a.upgradeChoices(), expectedOffer(seed, open))) << seed;
    }

    // One below the cap brings Pierce back, which makes eight candidates. An offer then holds it
    // with a chance of 3 in 8, so 200 offers without it are out of the question.
    a.pierce() = 7;
    bool pierceOffered = false;
    // The engine is not seeded again here; it runs on from the last seed above, and the loop ends
    // at the first Pierce card.
    for (std::uint32_t seed = 1; seed <= 200 && !pierceOffered; ++seed) {
        game.generateUpgradeChoices();
        for (const Choice& card : a.upgradeChoices()) {
            pierceOffered = pierceOffered || card.upgrade == Upgrade::Pierce;
        }
    }
    EXPECT_TRUE(pierceOffered);
}

// Each capped kind is withheld only once its stat has reached the cap: one step below, the
// offer still draws from all twelve, however high the stats without a cap have grown.
TEST_F(LevelUp, StatsJustBelowTheirCapsAreStillOffered) {
    a.attackRange() = 5.99f;
    a.accuracy() = 0.99f;
    a.pierce() = 7;
    a.critChance() = 0.74f;
    a.regeneration() = 1.49f;
    // Very large values show that damage, health and the other stats without a cap do not drop out
    // of the offer.
    a.damage() = 1.0e6f;
    a.maxHealth() = 1.0e6f;
    a.attackRate() = 100.0f;
    a.moveSpeed() = 100.0f;
    a.pickupRange() = 100.0f;
    a.projectileCount() = 100;
    a.critMultiplier() = 100.0f;
    std::vector<Upgrade> all;
    for (int kind = 0; kind < 12; ++kind) {
        all.push_back(static_cast<Upgrade>(kind));
    }
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        a.randomEngine().seed(seed);
        game.generateUpgradeChoices();
        EXPECT_TRUE(sameOffer(a.upgradeChoices(), expectedOffer(seed, all))) << seed;
    }
}

namespace {

// One frame of input with the selection before and after it. 0 to 2 are the cards from left to
// right and 3 is the reroll button.
struct MoveRow {
    MenuInput input;
    int from;
    int to;
};

} // namespace

TEST_F(LevelUp, SelectionMovesBetweenCardsAndTheRerollButton) {
    // Left and right wrap among the cards and do nothing on the button; opposite directions
    // cancel. Up from the button lands on the middle card. Up with left from 3 ends on 0 because
    // the vertical step comes first, 3 to 1, and then the horizontal one, 1 to 0.
    const std::array<MoveRow, 10> rows{{
        {{.left = true}, 0, 2},
        {{.right = true}, 2, 0},
        {{.left = true, .right = true}, 1, 1},
        {{.up = true}, 2, 2},
        {{.down = true}, 0, 3},
        {{.up = true}, 3, 1},
        {{.up = true, .left = true}, 3, 0},
        {{.left = true}, 3, 3},
        {{.right = true}, 3, 3},
        {{.up = true, .down = true}, 0, 0},
    }};
    for (const MoveRow& row : rows) {
        a.levelUpSelection() = row.from;
        game.updateLevelUp(row.input);
        EXPECT_EQ(a.levelUpSelection(), row.to) << row.from;
    }
    // Back does not leave this screen: a card has to be taken first.
    game.updateLevelUp({.back = true});
    EXPECT_EQ(a.screen(), Screen::LevelUp);
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());
}

TEST_F(LevelUp, UpAndConfirmOnTheRerollButtonTakesTheMiddleCard) {
    a.levelUpSelection() = 3;
    a.rerollsUsed() = 2;
    // The move is applied before the confirm, so 3 becomes 1 and the Rare Pierce card is taken.
    // Confirming first would have tried to buy a reroll. Taking a card also sets the reroll count,
    // and with it the price, back to the start.
    game.updateLevelUp({.up = true, .confirm = true});
    EXPECT_EQ(a.pierce(), 2);
    EXPECT_EQ(a.rerollsUsed(), 0);
    EXPECT_EQ(a.screen(), Screen::Playing);
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());
}

namespace {

struct RerollRow {
    int gold;
    int rerollsUsed;
    bool bought;
};

} // namespace

TEST_F(LevelUp, RerollIsBoughtWithExactGoldAndRefusedOneShort) {
    // The price is 10 times the number of the next reroll, so the rows pair the exact sum with one
    // gold less: 10 and 9 for the first, 20 and 19 for the second.
    const std::array<RerollRow, 5> rows{{
        {10, 0, true},
        {9, 0, false},
        {20, 1, true},
        {19, 1, false},
        {100, 2, true},
    }};
    a.effectsVolume() = 0.6f;
    for (const RerollRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.gold << " gold after " << row.rerollsUsed << " rerolls");
        a.gold() = row.gold;
        a.rerollsUsed() = row.rerollsUsed;
        a.levelUpSelection() = 3;
        a.randomEngine().seed(21);
        // Copies of the engine and the offer, taken before the confirm, show whether a refusal
        // left both untouched.
        const std::mt19937 before = a.randomEngine();
        const auto offer = a.upgradeChoices();
        kelvo::headless::clearRecords();

        game.updateLevelUp({.confirm = true});

        const int price = 10 * (row.rerollsUsed + 1);
        EXPECT_EQ(a.gold(), row.bought ? row.gold - price : row.gold);
        EXPECT_EQ(a.rerollsUsed(), row.bought ? row.rerollsUsed + 1 : row.rerollsUsed);
        EXPECT_EQ(a.levelUpSelection(), 3);
        EXPECT_EQ(a.screen(), Screen::LevelUp);
        // Engines compare by their whole state, so a refused reroll must not use up a single draw.
        EXPECT_EQ(a.randomEngine() != before, row.bought);
        // After a purchase the offer is not compared, because a fresh draw may repeat the old
        // cards.
        if (!row.bought) {
            EXPECT_TRUE(sameOffer(a.upgradeChoices(), offer));
        }
        const auto& sounds = kelvo::headless::playedSounds();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].clip, row.bought ? &a.pickupClip() : &a.hurtClip());
        // A refusal plays at half the effects volume, 0.3 here, and a purchase at the full 0.6.
        EXPECT_FLOAT_EQ(sounds[0].volume, row.bought ? 0.6f : 0.5f * 0.6f);
    }
}

TEST_F(LevelUp, DownAndConfirmOnACardBuysARerollAndThePriceRises) {
    a.gold() = 35;
    a.levelUpSelection() = 1;
    // Down moves from card 1 to the button before the confirm buys: 35 - 10 = 25. The selection
    // stays there, so the next confirm alone buys again for 20 and leaves 5.
    game.updateLevelUp({.down = true, .confirm = true});
    EXPECT_EQ(a.gold(), 25);
    EXPECT_EQ(a.rerollsUsed(), 1);
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.gold(), 5);
    EXPECT_EQ(a.rerollsUsed(), 2);
    EXPECT_EQ(a.screen(), Screen::LevelUp);

    a.levelUpSelection() = 0;
    game.updateLevelUp({.confirm = true});
    EXPECT_EQ(a.rerollsUsed(), 0);
    EXPECT_EQ(a.screen(), Screen::Playing);
}

TEST_F(LevelUp, BeginLevelUpResetsTheSelectionAndRaisesTheThreshold) {
    a.screen() = Screen::Playing;
    // A selection left on the button must not carry over into the new offer.
    a.levelUpSelection() = 3;
    a.level() = 4;
    a.experience() = 40;
    a.experienceNeeded() = 38;
    game.beginLevelUp();
    EXPECT_EQ(a.levelUpSelection(), 0);
    EXPECT_EQ(a.level(), 5);
    // Only the old threshold is taken off, 40 - 38 = 2; the surplus counts towards the next level.
    EXPECT_EQ(a.experience(), 2);
    EXPECT_EQ(a.experienceNeeded(), 45);
    EXPECT_EQ(a.screen(), Screen::LevelUp);
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
    EXPECT_EQ(kelvo::headless::playedSounds()[0].volume, 0.65f);
}
