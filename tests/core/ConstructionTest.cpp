// ConstructionTest.cpp — the game object as the constructor leaves it.
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

TEST(Construction, StartsOnTheMainMenuWithRunTimersAtZero) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.screen(), QuillfernGame::Screen::MainMenu);
    EXPECT_EQ(a.level(), 1);
    EXPECT_EQ(a.experienceNeeded(), 10);
    EXPECT_EQ(a.spawnTimer(), 0.0f);
    EXPECT_EQ(a.playerFrames().size(), 12u);
}

TEST(Construction, GivesEveryFieldItsConstructedValue) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_EQ(a.returnScreen(), QuillfernGame::Screen::MainMenu);
    EXPECT_EQ(a.health(), 100.0f);
    EXPECT_EQ(a.moveSpeed(), 3.1f);
    EXPECT_EQ(a.wave(), 1);
    EXPECT_EQ(a.gold(), 0);
    EXPECT_EQ(a.fps(), 60.0f);
    EXPECT_EQ(a.frameMilliseconds(), 16.67f);
    EXPECT_EQ(a.attackTimer(), 0.0f);
    EXPECT_EQ(a.crateTimer(), 0.0f);
    EXPECT_EQ(a.barrelTimer(), 0.0f);
    EXPECT_EQ(a.facing(), QuillfernGame::Facing::Down);
    EXPECT_EQ(a.world(), QuillfernGame::World::CursedForest);
    EXPECT_FALSE(a.settingsApplied());
    EXPECT_FALSE(game.shouldClose());
    for (const QuillfernGame::UpgradeChoice& choice : a.upgradeChoices()) {
        EXPECT_EQ(choice.upgrade, QuillfernGame::Upgrade::Damage);
        EXPECT_EQ(choice.rarity, QuillfernGame::UpgradeRarity::Common);
    }
    for (QuillfernGame::BarrelBuff buff : a.barrelChoices()) {
        EXPECT_EQ(buff, QuillfernGame::BarrelBuff::Fury);
    }
}

TEST(Construction, ReservesRoomInEmptyEntityArrays) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    EXPECT_TRUE(a.enemies().empty());
    EXPECT_TRUE(a.projectiles().empty());
    EXPECT_TRUE(a.pickups().empty());
    EXPECT_TRUE(a.crates().empty());
    EXPECT_TRUE(a.barrels().empty());
    EXPECT_EQ(a.enemies().capacity(), 1400u);
    EXPECT_EQ(a.projectiles().capacity(), 256u);
    EXPECT_EQ(a.pickups().capacity(), 2048u);
    EXPECT_EQ(a.crates().capacity(), 8u);
    EXPECT_EQ(a.barrels().capacity(), 4u);
    EXPECT_EQ(a.playerFrames().capacity(), 12u);
}

TEST(Construction, PlayerFramesAreDistinctLoadedImages) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    for (std::size_t i = 0; i < a.playerFrames().size(); ++i) {
        EXPECT_NE(a.playerFrames()[i].handle(), 0u) << i;
        EXPECT_GT(a.playerFrames()[i].width(), 0) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(a.playerFrames()[i].handle(), a.playerFrames()[j].handle());
        }
    }
}
