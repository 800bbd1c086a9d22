// VectorsTest.cpp — the vector helpers and the random draws every random value goes through.
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using Vec2 = QuillfernGame::Vec2;

struct NormalizeCase {
    Vec2 v;
    Vec2 expected;
};

TEST(Vectors, NormalizedHasLengthOneOrIsZeroForTinyVectors) {
    const NormalizeCase cases[] = {
        {{3.0f, 4.0f}, {0.6f, 0.8f}},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
        {{-5.0f, 0.0f}, {-1.0f, 0.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.0007f, 0.0007f}, {0.0f, 0.0f}},
        {{0.0006f, 0.0008f}, {0.0f, 0.0f}}, // x² + y² is exactly 0.000001f: the limit counts as tiny
        {{0.0f, -0.001f}, {0.0f, -1.0f}},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y);
        const Vec2 n = QuillfernGame::normalized(c.v);
        EXPECT_EQ(n.x, c.expected.x);
        EXPECT_EQ(n.y, c.expected.y);
    }
}

TEST(Vectors, LengthsAndDistancesAreSquared) {
    EXPECT_EQ(QuillfernGame::lengthSquared({3.0f, -4.0f}), 25.0f);
    EXPECT_EQ(QuillfernGame::distanceSquared({1.0f, 2.0f}, {4.0f, 6.0f}), 25.0f);
    EXPECT_EQ(QuillfernGame::distanceSquared({-1.0f, -1.0f}, {-1.0f, -1.0f}), 0.0f);
}

TEST(Vectors, RotatedTurnsCounterClockwise) {
    const Vec2 quarter = QuillfernGame::rotated({1.0f, 0.0f}, 1.5707964f);
    EXPECT_NEAR(quarter.x, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(quarter.y, 1.0f);
    const Vec2 half = QuillfernGame::rotated({2.0f, 3.0f}, 3.1415927f);
    EXPECT_FLOAT_EQ(half.x, -2.0f);
    EXPECT_FLOAT_EQ(half.y, -3.0f);
    const Vec2 none = QuillfernGame::rotated({2.0f, 3.0f}, 0.0f);
    EXPECT_EQ(none.x, 2.0f);
    EXPECT_EQ(none.y, 3.0f);
}

// Each seed's first 32-bit draw is given beside it; the expected floats were worked out by
// hand from r = float(u) * 2^-32 and r * (b - a) + a in single precision.
struct DrawCase {
    std::uint32_t seed;
    std::uint32_t firstDraw;
    float a;
    float b;
    float expected;
};

TEST(RandomFloat, ScalesOneDrawIntoTheRange) {
    const DrawCase cases[] = {
        {5489u, 3499211612u, 0.0f, 1.0f, 0.81472367f},
        {5489u, 3499211612u, 12.0f, 14.0f, 13.629447f},
        {5489u, 3499211612u, -3.0f, 5.0f, 3.5177894f},
        {7u, 327741615u, 0.0f, 1.0f, 0.07630829f},
        {7u, 327741615u, 0.0f, 6.2831855f, 0.47945914f},
        {111281u, 55869u, 0.0f, 1.0f, 1.3008015e-05f},
        {111281u, 55869u, 12.0f, 14.0f, 12.000026f},
        // float(u) is 2^32 - 256: r is the largest float below 1, and the last addition
        // rounds up to the upper bound.
        {49174371u, 4294967036u, 0.0f, 1.0f, 0.99999994f},
        {49174371u, 4294967036u, 12.0f, 14.0f, 14.0f},
        // float(u) rounds to 2^32: r is held just below 1.
        {14784396u, 4294967279u, 0.0f, 1.0f, 0.99999994f},
        {14784396u, 4294967279u, 12.0f, 14.0f, 14.0f},
        {14784396u, 4294967279u, -3.0f, 5.0f, 4.9999995f},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " (" << c.a << ", " << c.b << ")");
        std::mt19937 reference(c.seed);
        ASSERT_EQ(reference(), c.firstDraw);

        QuillfernGame game;
        QuillfernGameTestAccess a{game};
        a.randomEngine().seed(c.seed);
        EXPECT_EQ(game.randomFloat(c.a, c.b), c.expected);
        EXPECT_EQ(a.randomEngine(), reference);
    }
}

TEST(RandomFloat, TakesExactlyOneDrawPerCall) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.randomEngine().seed(7);
    std::mt19937 reference(7);
    for (int call = 1; call <= 5; ++call) {
        const float value = game.randomFloat(0.0f, 1.0f);
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
        reference.discard(1);
        EXPECT_EQ(a.randomEngine(), reference) << "call " << call;
    }
}

TEST(RandomSpawnPosition, LiesAtTheDistanceInTheDrawnDirection) {
    QuillfernGame game;
    QuillfernGameTestAccess a{game};
    a.playerPosition() = {1.0f, 2.0f};
    a.randomEngine().seed(5489);

    const Vec2 spawn = game.randomSpawnPosition(3.0f);

    // Seed 5489 draws the angle 0.81472367 * 2pi = 5.11906 radians.
    EXPECT_NEAR(QuillfernGame::distanceSquared(spawn, {1.0f, 2.0f}), 9.0f, 1e-5f);
    EXPECT_NEAR(std::atan2(spawn.y - 2.0f, spawn.x - 1.0f) + 6.2831855f, 5.11906f, 1e-5f);
    std::mt19937 reference(5489);
    reference.discard(1);
    EXPECT_EQ(a.randomEngine(), reference);
}

} // namespace
