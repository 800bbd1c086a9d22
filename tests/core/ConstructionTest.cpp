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
