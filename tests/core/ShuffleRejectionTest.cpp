// ShuffleRejectionTest.cpp — the shuffle's uniform integer throws away the few raw draws that
// would favour small remainders. Such draws are too rare to meet from a seed, so the generator
// is put into a state whose next raw draws are known.
#include "core/Shuffle.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

namespace {

// A generator whose next raw draws are 0, 4194449, 0: the textual state holds the last 624
// words of the sequence, and the next word is worked out from words 0, 1 and 397 of them, the
// one after it from words 1, 2 and 398.
std::mt19937 engineDrawingZeroFirst() {
    std::ostringstream words;
    for (int i = 0; i < 624; ++i) {
        words << (i == 398 ? 1u : 0u) << ' ';
    }
    words << 624; // the position, for libraries that store it after the words
    std::istringstream in(words.str());
    std::mt19937 engine;
    in >> engine;
    return engine;
}

struct BoundCase {
    std::uint32_t bound;
    std::uint32_t expected;
};

TEST(UniformBelow, RejectsOnlyTheDrawsBelowTwoToThe32ModuloTheBound) {
    {
        std::mt19937 probe = engineDrawingZeroFirst();
        ASSERT_EQ(probe(), 0u);
        ASSERT_EQ(probe(), 4194449u);
    }
    const BoundCase cases[] = {
        {1, 0},             // 2^32 mod 1 is 0: nothing is rejected
        {2, 0},             // 2^32 mod 2 is 0: the draw 0 is kept
        {3, 4194449 % 3},   // 2^32 mod 3 is 1: the draw 0 is rejected, the next one is used
        {12, 4194449 % 12}, // 2^32 mod 12 is 4
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bound " << c.bound);
        std::mt19937 engine = engineDrawingZeroFirst();
        EXPECT_EQ(quillfern::uniformBelow(engine, c.bound), c.expected);
    }
}

} // namespace
