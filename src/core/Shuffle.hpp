// Shuffle.hpp — the game's own uniform shuffle, drawing only raw 32-bit values from the game's
// generator, so a seed gives the same order with every standard library (the mappings of
// std::shuffle and std::uniform_int_distribution differ between them).
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <utility>

namespace quillfern {

// A uniform integer in [0, bound - 1] for bound >= 1. Raw draws below 2^32 mod bound are
// rejected so that every remainder is equally likely.
inline std::uint32_t uniformBelow(std::mt19937& engine, std::uint32_t bound) {
    const std::uint32_t rejectBelow = (0u - bound) % bound;
    std::uint32_t draw = static_cast<std::uint32_t>(engine());
    while (draw < rejectBelow) {
        draw = static_cast<std::uint32_t>(engine());
    }
    return draw % bound;
}

// Fisher–Yates from the back: every permutation of the items is equally likely.
template <typename T>
void shuffleUniformly(std::span<T> items, std::mt19937& engine) {
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t last = i - 1;
        const std::size_t j = uniformBelow(engine, static_cast<std::uint32_t>(i));
        std::swap(items[last], items[j]);
    }
}

} // namespace quillfern
