// RemovalTest.cpp — removing one record by moving the last record into its slot.
#include "core/Removal.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Removes records by index from small vectors and compares what remains, first with one removal
// per table row, then with a whole filtering walk that has to cope with the swapped-in record.
struct RemovalCase {
    const char* name;
    std::vector<int> records;
    std::size_t index;
    std::vector<int> after;
};

TEST(RemoveSwappingLast, MovesTheLastRecordIntoTheFreedSlot) {
    const RemovalCase cases[] = {
        {"OnlyRecord", {7}, 0, {}},
        {"LastRecordIsDroppedWithoutMovingAnother", {1, 2, 3}, 2, {1, 2}},
        {"FirstRecord", {1, 2, 3, 4}, 0, {4, 2, 3}},
        {"MiddleRecord", {1, 2, 3, 4}, 1, {1, 4, 3}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> records = c.records;
        // A known capacity, set before the removal, lets the check below notice a reallocation.
        records.reserve(16);
        removeSwappingLast(records, c.index);
        EXPECT_EQ(records, c.after);
        EXPECT_EQ(records.capacity(), 16u);
    }
}

TEST(RemoveSwappingLast, AWalkThatRemovesExaminesTheSameIndexAgain) {
    std::vector<int> records{1, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < records.size();) {
        if (records[i] % 2 == 0 || records[i] == 5) {
            // Index 1 holds 2, then 6, 5 and 4 in turn, each removed, before 3 arrives and stays;
            // advancing here would skip the swapped-in record.
            removeSwappingLast(records, i);
        } else {
            ++i;
        }
    }
    EXPECT_EQ(records, (std::vector<int>{1, 3}));
}

} // namespace
