// NoiseTest.cpp — the lattice hash and the value noise behind the procedural ground.
#include "render/Noise.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using drawing::latticeHash;
using drawing::smoothNoise;

float corner(std::int32_t i, std::int32_t j, std::uint32_t seed) {
    return static_cast<float>(latticeHash(i, j, seed) & 0xFFFFu) / 65535.0f;
}

TEST(NoiseTest, LatticePointsGiveTheirCornerValue) {
    EXPECT_EQ(smoothNoise(0.0f, 0.0f, 701), 53391.0f / 65535.0f);
    EXPECT_EQ(smoothNoise(0.0f, 4.0f, 719), 39608.0f / 65535.0f);
    EXPECT_EQ(smoothNoise(0.0f, 4.0f, 719), 0.60437936f);
    EXPECT_EQ(smoothNoise(-3.0f, 7.0f, 743), corner(-3, 7, 743));
}

TEST(NoiseTest, GroundHashOfTheOriginIsAMultipleOf23) {
    EXPECT_EQ(latticeHash(0, 0, 41) % 23u, 0u);
}

TEST(NoiseTest, OnlySegmentsOneAndThreeOfMinusThreeToThreeHoldAClearing) {
    for (std::int32_t s = -3; s <= 3; ++s) {
        EXPECT_EQ(latticeHash(s, 0, 809) % 3u == 0u, s == 1 || s == 3) << s;
    }
}

TEST(NoiseTest, NegativeCoordinatesFloorIntoTheCellBelow) {
    // Halfway across the cell from -1 to 0, smoothstep gives exactly one half.
    const float left = corner(-1, 2, 701);
    const float right = corner(0, 2, 701);
    const float value = smoothNoise(-0.5f, 2.0f, 701);
    EXPECT_FLOAT_EQ(value, left + 0.5f * (right - left));
    EXPECT_GE(value, std::min(left, right));
    EXPECT_LE(value, std::max(left, right));

    // The same holds down a column: y = -0.5 lies halfway between the rows -1 and 0.
    const float below = corner(3, -1, 719);
    const float above = corner(3, 0, 719);
    EXPECT_FLOAT_EQ(smoothNoise(3.0f, -0.5f, 719), below + 0.5f * (above - below));
}

TEST(NoiseTest, BlendTowardAZeroCornerScalesTheNearCorner) {
    // Corner (20604, 0) of seed 701 has the value 0, so across the cell before it the noise is
    // (1 - t) times the corner value at 20603.
    ASSERT_EQ(corner(20604, 0, 701), 0.0f);
    const float a = corner(20603, 0, 701);
    for (int k = 1; k < 64; ++k) {
        const float f = static_cast<float>(k) / 64.0f;
        const float t = f * f * (3.0f - 2.0f * f);
        EXPECT_EQ(smoothNoise(20603.0f + f, 0.0f, 701), (1.0f - t) * a) << f;
    }
}

TEST(NoiseTest, ACellEdgeReachedByRoundingGivesTheFarCornerExactly) {
    // Just below zero, x - floor(x) rounds to 1: the blend must land on the far side exactly.
    for (std::uint32_t seed : {701u, 719u, 743u}) {
        EXPECT_EQ(smoothNoise(-1e-9f, 0.0f, seed), corner(0, 0, seed));
        for (int k = 0; k < 16; ++k) {
            const float x = static_cast<float>(k) * 0.37f;
            EXPECT_EQ(smoothNoise(x, -1e-9f, seed), smoothNoise(x, 0.0f, seed)) << x;
        }
    }
    // Far from the origin the float just below a column is a whole fraction away from the
    // column before it, and its smoothstep rounds to 1: there too the far corner, not a blend
    // that rounding leaves a little off it.
    int roundedToOne = 0;
    for (std::int32_t column = -260; column <= -130; ++column) {
        const float x = std::nextafter(static_cast<float>(column), -1000.0f);
        const float f = x - std::floor(x);
        if (f * f * (3.0f - 2.0f * f) != 1.0f) {
            continue;
        }
        ++roundedToOne;
        for (std::uint32_t seed : {701u, 719u, 743u}) {
            EXPECT_EQ(smoothNoise(x, 0.0f, seed), corner(column, 0, seed)) << column << " " << seed;
        }
    }
    EXPECT_GT(roundedToOne, 0);
}

TEST(NoiseTest, OnALatticeRowStaysBetweenTheCornersOfItsCell) {
    for (std::uint32_t seed : {701u, 719u, 743u}) {
        for (int step = -3000; step <= 3000; ++step) {
            const float x = static_cast<float>(step) * 0.0137f;
            const auto i = static_cast<std::int32_t>(std::floor(x));
            const float a = corner(i, 4, seed);
            const float b = corner(i + 1, 4, seed);
            const float value = smoothNoise(x, 4.0f, seed);
            EXPECT_GE(value, std::min(a, b)) << x;
            EXPECT_LE(value, std::max(a, b)) << x;
        }
    }
}

TEST(NoiseTest, StaysInsideTheUnitRangeAndIsContinuous) {
    for (std::uint32_t seed : {701u, 719u, 743u}) {
        for (int step = -400; step <= 400; ++step) {
            const float value = smoothNoise(static_cast<float>(step) * 0.0137f, static_cast<float>(step) * 0.031f, seed);
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }
        // Approaching a lattice column from below lands on the value at the column.
        EXPECT_NEAR(smoothNoise(2.9999f, 0.5f, seed), smoothNoise(3.0f, 0.5f, seed), 1e-3f);
    }
}

} // namespace
