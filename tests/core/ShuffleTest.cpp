// ShuffleTest.cpp — the game's own shuffle: reproducible from a seed, always a permutation,
// and every order about equally likely.
#include "core/Shuffle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <span>

// Runs shuffleUniformly on small arrays with fixed seeds and checks the exact order for one seed,
// that items are neither lost nor duplicated, and that outcomes are evenly spread. Since the seeds
// are constants, even the statistical tests see the same counts on each run and so pass or fail
// repeatably.
TEST(Shuffle, SameSeedGivesTheSameOrderOnEveryLibrary) {
    std::array<int, 8> first{};
    std::iota(first.begin(), first.end(), 0);
    std::array<int, 8> second = first;
    std::mt19937 one(2024);
    std::mt19937 two(2024);
    quillfern::shuffleUniformly(std::span<int>(first), one);
    quillfern::shuffleUniformly(std::span<int>(second), two);
    EXPECT_EQ(first, second);
    // Only raw MT19937 values feed the shuffle, so this order is fixed by the seed alone.
    EXPECT_EQ(first, (std::array<int, 8>{1, 5, 2, 3, 6, 4, 7, 0}));
}

TEST(Shuffle, ResultIsAPermutationAndShortSpansAreLeftAlone) {
    std::mt19937 engine(3);
    for (int round = 0; round < 100; ++round) {
        std::array<int, 12> items{};
        std::iota(items.begin(), items.end(), 0);
        quillfern::shuffleUniformly(std::span<int>(items), engine);
        std::array<int, 12> sorted = items;
        std::sort(sorted.begin(), sorted.end());
        std::array<int, 12> identity{};
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity);
    }
    // Engine equality compares the whole generator state, so a draw spent on a span of one or zero
    // items would show up even though the items could not change.
    std::mt19937 untouched(3);
    const std::mt19937 before = untouched;
    std::array<int, 1> single{7};
    quillfern::shuffleUniformly(std::span<int>(single), untouched);
    quillfern::shuffleUniformly(std::span<int>(single.data(), 0), untouched);
    EXPECT_EQ(single[0], 7);
    EXPECT_EQ(untouched, before);
}

TEST(Shuffle, EveryOrderOfThreeIsAboutEquallyLikelyOverManySeeds) {
    constexpr int seeds = 60000;
    std::map<std::array<int, 3>, int> counts;
    for (int seed = 0; seed < seeds; ++seed) {
        std::mt19937 engine(static_cast<std::uint32_t>(seed));
        std::array<int, 3> items{0, 1, 2};
        quillfern::shuffleUniformly(std::span<int>(items), engine);
        ++counts[items];
    }
    // An order that never came up would have no entry in the map, and the loop below would pass
    // without noticing it.
    ASSERT_EQ(counts.size(), 6u);
    // Expected 10000 each; a standard deviation is about 91.
    for (const auto& [order, count] : counts) {
        // The tolerance is about 5.5 standard deviations.
        EXPECT_NEAR(count, seeds / 6, 500);
    }
}

TEST(Shuffle, EveryItemReachesEverySlotAboutEquallyOften) {
    constexpr int rounds = 24000;
    std::array<std::array<int, 12>, 12> hits{};
    std::mt19937 engine(99);
    for (int round = 0; round < rounds; ++round) {
        std::array<int, 12> items{};
        std::iota(items.begin(), items.end(), 0);
        quillfern::shuffleUniformly(std::span<int>(items), engine);
        for (std::size_t slot = 0; slot < items.size(); ++slot) {
            // Rows are items and columns are slots: if item 7 lands in slot 0, hits[7][0] grows by
            // one.
            ++hits[static_cast<std::size_t>(items[slot])][slot];
        }
    }
    // Expected 2000 each; a standard deviation is about 43.
    for (const auto& item : hits) {
        for (int count : item) {
            // The tolerance is nearly six standard deviations.
            EXPECT_NEAR(count, rounds / 12, 250);
        }
    }
}
