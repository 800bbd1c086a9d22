// Removal.hpp — removing one record from an entity array: the last record moves into the
// freed slot, so nothing else shifts and the order of the others is not kept. A walk by index
// that removes the record at the index examines the same index again.
#pragma once

#include <cstddef>
#include <vector>

template <typename Record>
void removeSwappingLast(std::vector<Record>& records, std::size_t index) {
    if (index + 1 != records.size()) {
        records[index] = records.back();
    }
    records.pop_back();
}
