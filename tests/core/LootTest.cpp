// LootTest.cpp — what kills, crates and barrels leave behind, in which order the random draws
// decide it, and the barrel choice screen with its buffs.
#include "core/Shuffle.hpp"
#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Vec2 = QuillfernGame::Vec2;
using Pickup = QuillfernGame::Pickup;
using PickupKind = QuillfernGame::PickupKind;
using EnemyType = QuillfernGame::EnemyType;
using World = QuillfernGame::World;
using Screen = QuillfernGame::Screen;
using BarrelBuff = QuillfernGame::BarrelBuff;

// The game's random float in [0, 1) from one raw draw.
float unitDraw(std::mt19937& engine) {
    const float r = static_cast<float>(static_cast<std::uint32_t>(engine())) * 0x1p-32f;
    // Raw values close to 2^32 round up to it when converted to float and would give exactly 1, so
    // they are clamped to the largest float below 1.
    return r >= 1.0f ? 0.99999994f : r;
}

class Loot : public testing::Test {
protected:
    QuillfernGame game;
    // Built from the game, so it has to be declared after it.
    QuillfernGameTestAccess a{game};

    void SetUp() override {
        a.screen() = QuillfernGame::Screen::Playing;
        kelvo::headless::clearRecords();
    }

    // Appends an enemy and leaves its other fields at their defaults. The index passed to
    // killEnemy is therefore the order of the calls, as long as nothing has been killed in
    // between.
    void addEnemy(EnemyType type, Vec2 position, bool finalBoss = false) {
        QuillfernGame::Enemy enemy;
        enemy.position = position;
        enemy.type = type;
        enemy.finalBoss = finalBoss;
        a.enemies().push_back(enemy);
    }

    // Checks one drop at its exact place in the list, so the order of the drops is tested too.
    // Positions are compared without tolerance; callers must build them with the same float
    // arithmetic as the game.
    void expectPickup(std::size_t index, PickupKind kind, int value, Vec2 position) {
        // A fatal failure leaves only this helper, not the calling test, but it keeps the reads
        // below inside the list.
        ASSERT_LT(index, a.pickups().size());
        const Pickup& pickup = a.pickups()[index];
        EXPECT_EQ(pickup.kind, kind) << index;
        EXPECT_EQ(pickup.value, value) << index;
        EXPECT_EQ(pickup.position.x, position.x) << index;
        EXPECT_EQ(pickup.position.y, position.y) << index;
        EXPECT_EQ(pickup.age, 0.0f) << index;
    }
};

// What one kill must leave in a given world and wave. A gold value above 0 is dropped whatever the
// roll; item 0 means that no item is dropped.
struct KillRow {
    EnemyType type;
    World world;
    int wave;
    int experience;
    int gold; // 0: by the roll, worth wave / 2 + 1
    bool alwaysMagnet;
    int item;
};

// A kind outside the five is dropped for like an ordinary enemy.
const std::array<KillRow, 9> killRows{{
    {EnemyType::Basic, World::CursedForest, 7, 3, 0, false, 0},
    {EnemyType::Fast, World::AshWastes, 1, 3, 0, false, 0},
    {EnemyType::Heavy, World::CursedForest, 12, 6, 0, false, 0},
    {EnemyType::Boss, World::AshWastes, 6, 35, 25, false, 1},
    {EnemyType::GreatBoss, World::CursedForest, 15, 100, 60, true, 2},
    {EnemyType::GreatBoss, World::AshWastes, 15, 100, 60, true, 2},
    {static_cast<EnemyType>(5), World::CursedForest, 9, 3, 0, false, 0},
    {static_cast<EnemyType>(-1), World::AshWastes, 4, 3, 0, false, 0},
    {static_cast<EnemyType>(1000000), World::CursedForest, 15, 3, 0, false, 0},
}};

} // namespace

TEST_F(Loot, EachEnemyKindDropsItsLootInDrawOrder) {
    for (const KillRow& row : killRows) {
        // Many seeds are needed because the rare drops have chances of only a few per cent.
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(row.type) << " seed " << seed);
            a.pickups().clear();
            a.world() = row.world;
            a.wave() = row.wave;
            addEnemy(row.type, {2.0f, -1.0f});
            a.randomEngine().seed(seed);
            std::mt19937 replay(seed);
            // The three rolls are taken up front and in this order for each kind, even where the
            // result is not needed, as with a boss's gold. Skipping one would shift the rolls
            // after it.
            const float goldRoll = unitDraw(replay);
            const float healRoll = unitDraw(replay);
            const float magnetRoll = unitDraw(replay);

            game.killEnemy(0);

            std::size_t next = 0;
            expectPickup(next++, PickupKind::Experience, row.experience, {2.0f, -1.0f});
            // Ordinary enemies drop gold on a roll below 0.2. The halving is an integer division:
            // wave 7 gives 7 / 2 + 1 = 4 and wave 1 gives 1.
            if (row.gold > 0 || goldRoll < 0.2f) {
                expectPickup(next++, PickupKind::Gold, row.gold > 0 ? row.gold : row.wave / 2 + 1,
                             {2.0f + 0.15f, -1.0f});
            }
            // The forest heals more often, 3.5 % against 1.8 %: a roll of 0.025 leaves a heal
            // there but none in the wastes.
            if (healRoll < (row.world == World::CursedForest ? 0.035f : 0.018f)) {
                expectPickup(next++, PickupKind::Heal, 15, {2.0f - 0.15f, -1.0f});
            }
            // A great boss leaves the magnet without regard to its roll, though the roll has been
            // drawn.
            if (row.alwaysMagnet || magnetRoll < 0.012f) {
                expectPickup(next++, PickupKind::Magnet, 4, {2.0f, -1.0f - 0.25f});
            }
            if (row.item > 0) {
                expectPickup(next++, PickupKind::Item, row.item, {2.0f, -1.0f + 0.3f});
            }
            // The list must end here, so a drop that was not expected fails as well.
            EXPECT_EQ(a.pickups().size(), next);
            // Equal engine states prove that the kill used exactly three draws.
            EXPECT_EQ(a.randomEngine(), replay);
            EXPECT_TRUE(a.enemies().empty());
        }
    }
    // The kill count is not cleared between rounds, so it adds up to 9 * 400 = 3600.
    EXPECT_EQ(a.kills(), static_cast<int>(killRows.size()) * 400);
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());
    // The rows include great bosses without the finalBoss flag: the flag ends the night, not the
    // kind.
    EXPECT_EQ(a.screen(), Screen::Playing);
}

TEST_F(Loot, KillMovesTheLastEnemyIntoTheSlot) {
    addEnemy(EnemyType::Basic, {1.0f, 0.0f});
    addEnemy(EnemyType::Fast, {2.0f, 0.0f});
    addEnemy(EnemyType::Heavy, {3.0f, 0.0f});
    // Heavy, the last, fills slot 0 and Fast keeps slot 1. An index held across a kill can
    // therefore name another enemy afterwards. The second kill hits the last slot, where nothing
    // has to move.
    game.killEnemy(0);
    ASSERT_EQ(a.enemies().size(), 2u);
    EXPECT_EQ(a.enemies()[0].type, EnemyType::Heavy);
    EXPECT_EQ(a.enemies()[1].type, EnemyType::Fast);
    game.killEnemy(1);
    ASSERT_EQ(a.enemies().size(), 1u);
    EXPECT_EQ(a.enemies()[0].type, EnemyType::Heavy);
}

TEST_F(Loot, FinalBossKillEndsTheNightInVictory) {
    // Starts on another item to show that the end screen opens on its first one.
    a.endSelection() = 2;
    a.effectsVolume() = 0.4f;
    addEnemy(EnemyType::GreatBoss, {0.0f, 0.0f}, true);
    game.killEnemy(0);
    EXPECT_TRUE(a.won());
    EXPECT_EQ(a.endSelection(), 0);
    EXPECT_EQ(a.screen(), Screen::End);
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
    EXPECT_EQ(kelvo::headless::playedSounds()[0].volume, 0.4f);
    // The loot is dropped even though the night is over.
    EXPECT_EQ(a.pickups()[0].value, 100);
}

// The numbers of experience orbs and gold coins a crate must scatter in a wave, and the worth of
// one coin.
struct CrateRow {
    int wave;
    int orbs;
    int coins;
    int coinValue;
};

TEST_F(Loot, CrateScattersLootByWaveInDrawOrder) {
    const Vec2 centre{3.0f, 4.0f};
    for (const CrateRow row : {CrateRow{1, 3, 2, 2}, CrateRow{15, 8, 5, 9}}) {
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << "wave " << row.wave << " seed " << seed);
            a.pickups().clear();
            a.wave() = row.wave;
            a.crates().push_back({centre, 0.0f, 30.0f, 0.38f, 0.0f, 0.0f});
            a.randomEngine().seed(seed);
            std::mt19937 replay(seed);
            // Each crate plays a sound, so the records are cleared per round for the count of one
            // below to hold.
            kelvo::headless::clearRecords();

            game.destroyCrate(0);

            std::size_t next = 0;
            // One loop covers both groups, orbs first and coins after them. Each piece takes three
            // draws: the angle, the reach in x and the reach in y.
            for (int n = 0; n < row.orbs + row.coins; ++n, ++next) {
                const bool orb = n < row.orbs;
                const float angle = unitDraw(replay) * 6.2831855f;
                const float low = orb ? 0.15f : 0.2f;
                // Orbs land 0.15 to 0.55 away along each axis, coins 0.2 to 0.6: a draw of 0.5
                // gives an orb 0.5 * 0.4 + 0.15 = 0.35. The two reaches are separate statements
                // because the order in which function arguments are evaluated is not fixed, and
                // the draws must come x first.
                const float rx = unitDraw(replay) * (orb ? 0.55f - 0.15f : 0.6f - 0.2f) + low;
                const float ry = unitDraw(replay) * (orb ? 0.55f - 0.15f : 0.6f - 0.2f) + low;
                expectPickup(next, orb ? PickupKind::Experience : PickupKind::Gold, orb ? 2 : row.coinValue,
                             {centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
            }
            // Heal, magnet and item are rolled one after another and independently, so a crate can
            // leave all three or none. Each roll is drawn whether or not the one before it
            // succeeded.
            if (unitDraw(replay) < 0.45f) {
                expectPickup(next++, PickupKind::Heal, 20, {centre.x - 0.25f, centre.y});
            }
            if (unitDraw(replay) < 0.2f) {
                expectPickup(next++, PickupKind::Magnet, 4, {centre.x + 0.25f, centre.y});
            }
            if (unitDraw(replay) < 0.1f) {
                expectPickup(next++, PickupKind::Item, 1, {centre.x, centre.y + 0.25f});
            }
            EXPECT_EQ(a.pickups().size(), next);
            EXPECT_EQ(a.randomEngine(), replay);
            EXPECT_TRUE(a.crates().empty());
            ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
            EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
            // The product of two volumes is rounded, hence the comparison with a small tolerance.
            EXPECT_FLOAT_EQ(kelvo::headless::playedSounds()[0].volume, 0.65f * 0.65f);
        }
    }
}

TEST_F(Loot, BrokenBarrelOffersTheThreeBuffsInAShuffledOrder) {
    a.barrels().push_back({{0.0f, 0.0f}, 0.0f, 30.0f, 0.34f, 0.0f});
    // The second barrel has health 9 so that the survivor can be recognised after the first is
    // gone.
    a.barrels().push_back({{5.0f, 0.0f}, 9.0f, 30.0f, 0.34f, 0.0f});
    a.barrelSelection() = 2;
    a.randomEngine().seed(8);
    std::mt19937 replay(8);
    // The shuffle starts from this order; another starting order would give other choices for the
    // same seed.
    std::array<BarrelBuff, 3> order{BarrelBuff::Fury, BarrelBuff::Haste, BarrelBuff::Leech};
    quillfern::shuffleUniformly(std::span<BarrelBuff>(order), replay);

    game.destroyBarrel(0);

    ASSERT_EQ(a.barrels().size(), 1u);
    EXPECT_EQ(a.barrels()[0].health, 9.0f);
    EXPECT_EQ(a.barrelSelection(), 0);
    EXPECT_EQ(a.barrelChoices(), order);
    EXPECT_EQ(a.screen(), Screen::BarrelChoice);
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
    EXPECT_FLOAT_EQ(kelvo::headless::playedSounds()[0].volume, 0.8f * 0.65f);
}

namespace {

struct ChoiceMove {
    QuillfernGame::MenuInput input;
    int from;
    int to;
};

} // namespace

TEST_F(Loot, BarrelChoiceMovesWrapAndCancel) {
    // All four directions walk the same list of three: left and up step back, right and down step
    // forward, both with wrapping. Opposites cancel, and back does nothing, so the screen is left
    // only by taking a buff.
    const std::array<ChoiceMove, 7> moves{{
        {{.left = true}, 0, 2},
        {{.up = true}, 1, 0},
        {{.right = true}, 2, 0},
        {{.down = true}, 0, 1},
        {{.left = true, .right = true}, 1, 1},
        {{.up = true, .down = true}, 2, 2},
        {{.back = true}, 1, 1},
    }};
    a.screen() = Screen::BarrelChoice;
    for (const ChoiceMove& move : moves) {
        a.barrelSelection() = move.from;
        game.updateBarrelChoice(move.input);
        EXPECT_EQ(a.barrelSelection(), move.to) << move.from;
        EXPECT_EQ(a.screen(), Screen::BarrelChoice);
    }
    EXPECT_TRUE(kelvo::headless::playedSounds().empty());
}

TEST_F(Loot, ConfirmTakesTheBuffUnderTheNewSelectionForThirtyFiveSeconds) {
    a.screen() = Screen::BarrelChoice;
    a.barrelChoices() = {BarrelBuff::Leech, BarrelBuff::Fury, BarrelBuff::Haste};
    a.barrelSelection() = 0;
    a.hasteTimer() = 10.0f;
    // Left wraps from 0 to 2 before the confirm, so Haste is taken and not Leech. Its timer goes
    // from 10 to 35, not to 45: the time is not added up.
    game.updateBarrelChoice({.left = true, .confirm = true});
    EXPECT_EQ(a.hasteTimer(), 35.0f);
    EXPECT_EQ(a.furyTimer(), 0.0f);
    EXPECT_EQ(a.leechTimer(), 0.0f);
    EXPECT_EQ(a.screen(), Screen::Playing);
    ASSERT_EQ(kelvo::headless::playedSounds().size(), 1u);
    EXPECT_EQ(kelvo::headless::playedSounds()[0].clip, &a.rewardClip());
    EXPECT_EQ(kelvo::headless::playedSounds()[0].volume, 0.65f);

    // The buffs have separate timers and can run side by side.
    game.applyBarrelBuff(BarrelBuff::Leech);
    game.applyBarrelBuff(BarrelBuff::Fury);
    EXPECT_EQ(a.leechTimer(), 35.0f);
    EXPECT_EQ(a.furyTimer(), 35.0f);
}

// A buff takes the greater of its time left and 35 seconds: it is never cut short.
TEST_F(Loot, BuffTakenAgainKeepsALongerTimeLeft) {
    // All three start above 35, the last only just. Plain assignment would shorten them and adding
    // would turn 50 into 85.
    a.furyTimer() = 50.0f;
    a.hasteTimer() = 40.0f;
    a.leechTimer() = 35.5f;
    game.applyBarrelBuff(BarrelBuff::Fury);
    game.applyBarrelBuff(BarrelBuff::Haste);
    game.applyBarrelBuff(BarrelBuff::Leech);
    EXPECT_EQ(a.furyTimer(), 50.0f);
    EXPECT_EQ(a.hasteTimer(), 40.0f);
    EXPECT_EQ(a.leechTimer(), 35.5f);
}
