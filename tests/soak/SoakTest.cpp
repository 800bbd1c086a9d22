// SoakTest.cpp — a handful of whole nights, kept short with long frames or strong stats, each
// checked after every frame; short enough for the sanitizer builds.
#include "soak/SoakNight.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using soak::Build;
using World = QuillfernGame::World;

// Either accepts a defeat as well, but the night must still reach its end.
enum class Outcome { Either, Victory };

struct SoakCase {
    soak::NightPlan plan;
    Outcome outcome;
    bool reachesEnemyCap;
};

// Compared with the highest count seen after any frame, so the enemies need to reach it only once.
constexpr std::size_t enemyCap = 1400;

// The Siege case at 0.2 s jitters up to 0.24 s, just under the 0.25 s cap on a frame.
const std::array soakCases{
    SoakCase{{11, World::CursedForest, Build::Mighty, 0.1f, 0.3f}, Outcome::Victory, false},
    SoakCase{{12, World::AshWastes, Build::Mighty, 1.0f / 30.0f, 0.2f}, Outcome::Victory, false},
    SoakCase{{13, World::CursedForest, Build::Ordinary, 1.0f / 60.0f, 0.2f}, Outcome::Either, false},
    SoakCase{{14, World::AshWastes, Build::Wealthy, 1.0f / 30.0f, 0.2f}, Outcome::Either, false},
    SoakCase{{15, World::CursedForest, Build::Hardy, 1.0f / 20.0f, 0.2f}, Outcome::Either, false},
    SoakCase{{16, World::AshWastes, Build::Hardy, 1.0f / 60.0f, 0.2f}, Outcome::Either, false},
    SoakCase{{17, World::AshWastes, Build::Siege, 0.2f, 0.2f}, Outcome::Victory, true},
    SoakCase{{18, World::CursedForest, Build::Siege, 1.0f / 15.0f, 0.2f}, Outcome::Victory, true},
};

class ShortSoak : public testing::TestWithParam<SoakCase> {
protected:
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        // The headless records are shared by the tests in this process, so each case starts with
        // none left from the one before.
        kelvo::headless::clearRecords();
    }
    void TearDown() override { kelvo::headless::releaseAllKeys(); }
};

TEST_P(ShortSoak, NightEndsWithEveryInvariantHeld) {
    const SoakCase& c = GetParam();
    QuillfernGame game;
    const soak::NightResult result = soak::playNight(game, c.plan);

    // Asserted first because a broken invariant stops the night early, and the expectations below
    // would then fail only as a consequence.
    ASSERT_EQ(result.failure, "") << soak::describe(c.plan);
    EXPECT_TRUE(result.ended) << soak::describe(c.plan);
    if (c.outcome == Outcome::Victory) {
        EXPECT_TRUE(result.won) << soak::describe(c.plan);
    }
    if (c.reachesEnemyCap) {
        EXPECT_GE(result.mostEnemies, enemyCap) << soak::describe(c.plan);
    }
}

// The same game object plays on into a second night, through the end screen and the menus.
TEST(ShortSoakFlow, SecondNightFollowsTheFirstInTheSameGame) {
    kelvo::headless::releaseAllKeys();
    QuillfernGame game;
    const soak::NightPlan first{21, World::AshWastes, Build::Mighty, 0.1f, 0.3f};
    const soak::NightPlan second{22, World::CursedForest, Build::Ordinary, 1.0f / 30.0f, 0.2f};

    // The victory leaves the game on its end screen. The second plan wants the other world, so its
    // bot cannot play again directly and has to go through the main menu and the world select.
    const soak::NightResult won = soak::playNight(game, first);
    ASSERT_EQ(won.failure, "") << soak::describe(first);
    EXPECT_TRUE(won.won);

    const soak::NightResult next = soak::playNight(game, second);
    ASSERT_EQ(next.failure, "") << soak::describe(second);
    EXPECT_TRUE(next.ended);
    kelvo::headless::releaseAllKeys();
}

INSTANTIATE_TEST_SUITE_P(Nights, ShortSoak, testing::ValuesIn(soakCases),
                         [](const testing::TestParamInfo<SoakCase>& row) {
                             // GoogleTest needs unique parameter names, so no two rows may share a
                             // seed.
                             return "Seed" + std::to_string(row.param.plan.seed);
                         });

} // namespace
