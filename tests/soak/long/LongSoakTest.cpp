// LongSoakTest.cpp — 200 seeds, each played in both worlds at frame times around 1/60 s, every
// build in turn, checked after every frame. Split into shards that ctest can run side by
// side; each shard plays its nights one after another in one game object and prints a line
// per night and a summary.
#include "soak/SoakNight.hpp"

#include "kelvo/headless/Headless.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

using soak::Build;
using World = QuillfernGame::World;

constexpr std::uint32_t seeds = 200;
constexpr std::uint32_t shards = 10;
constexpr std::uint32_t seedsPerShard = seeds / shards;
constexpr std::array builds{Build::Ordinary, Build::Wealthy, Build::Hardy, Build::Mighty, Build::Siege};

class LongSoak : public testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override {
        kelvo::headless::releaseAllKeys();
        kelvo::headless::clearRecords();
    }
    void TearDown() override { kelvo::headless::releaseAllKeys(); }
};

TEST_P(LongSoak, EveryNightEndsWithEveryInvariantHeld) {
    const auto start = std::chrono::steady_clock::now();
    QuillfernGame game;
    int wins = 0;
    int losses = 0;
    int revives = 0;
    int rerolls = 0;
    std::int64_t frames = 0;
    for (std::uint32_t seed = GetParam() * seedsPerShard; seed < (GetParam() + 1) * seedsPerShard; ++seed) {
        for (const World world : {World::CursedForest, World::AshWastes}) {
            const soak::NightPlan plan{seed, world, builds[seed % builds.size()], 1.0f / 60.0f, 0.2f};
            const soak::NightResult r = soak::playNight(game, plan);
            ASSERT_EQ(r.failure, "") << soak::describe(plan);
            ASSERT_TRUE(r.ended) << soak::describe(plan);
            std::printf("night %s: %s at %.1f s, wave %d, level %d, %d kills, %d revives, %d rerolls, %lld frames, "
                        "at most %zu enemies, %zu projectiles, %zu pickups\n",
                        soak::describe(plan).c_str(), r.won ? "victory" : "defeat", static_cast<double>(r.runTime),
                        r.wave, r.level, r.kills, r.revives, r.rerolls, static_cast<long long>(r.frames),
                        r.mostEnemies, r.mostProjectiles, r.mostPickups);
            (r.won ? wins : losses) += 1;
            revives += r.revives;
            rerolls += r.rerolls;
            frames += r.frames;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("shard %u: %d nights, %d victories, %d defeats, %d revives, %d rerolls, %lld frames, %.1f s\n",
                GetParam(), wins + losses, wins, losses, revives, rerolls, static_cast<long long>(frames), seconds);
}

INSTANTIATE_TEST_SUITE_P(Shards, LongSoak, testing::Range(0U, shards));

} // namespace
