// SpawningDraws.hpp — replaying and steering the game's random draws in tests: a draw is one
// 32-bit value of the generator turned into [0, 1) and scaled, as the game does it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace spawning_draws {

inline float unitDraw(std::uint32_t value) {
    const float r = static_cast<float>(value) * 0x1p-32f;
    return r >= 1.0f ? 0.99999994f : r;
}

// The next draw of `engine` scaled to [low, high), advancing it as the game would.
inline float replay(std::mt19937& engine, float low, float high) {
    return unitDraw(static_cast<std::uint32_t>(engine())) * (high - low) + low;
}

// Seeds `engine` and skips ahead to the first position from which the next `window` unit
// draws satisfy `fits`; returns false when no such position lies within reach.
template <typename Fits>
bool steerDraws(std::mt19937& engine, std::size_t window, Fits fits) {
    constexpr std::uint32_t seed = 20240611u;
    constexpr std::size_t reach = 400000;
    std::mt19937 probe(seed);
    std::vector<float> draws(reach + window);
    for (float& draw : draws) {
        draw = unitDraw(static_cast<std::uint32_t>(probe()));
    }
    for (std::size_t skip = 0; skip < reach; ++skip) {
        if (fits(std::span<const float>(draws).subspan(skip, window))) {
            engine.seed(seed);
            engine.discard(skip);
            return true;
        }
    }
    return false;
}

} // namespace spawning_draws
