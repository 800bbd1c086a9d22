// Noise.cpp — the lattice hash and the value noise that shape the endless ground.
#include "render/Noise.hpp"

#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

float cornerValue(std::int32_t i, std::int32_t j, std::uint32_t seed) {
    return static_cast<float>(latticeHash(i, j, seed) & 0xFFFFu) / 65535.0f;
}

// A blend that never overshoots its far end, so the noise stays inside [0, 1] however the
// float products round.
float lerp(float a, float b, float t) {
    if (a == 0.0f || b == 0.0f) {
        return t * b + (1.0f - t) * a;
    }
    if (t == 1.0f) {
        return b;
    }
    const float q = a + t * (b - a);
    return b > a ? std::min(q, b) : std::max(q, b);
}

float smoothstep(float f) {
    return f * f * (3.0f - 2.0f * f);
}

} // namespace

std::uint32_t latticeHash(std::int32_t i, std::int32_t j, std::uint32_t seed) {
    std::uint32_t v = (static_cast<std::uint32_t>(i) * 0x8DA6B343u) ^
                      (static_cast<std::uint32_t>(j) * 0xD8163841u) ^ seed ^ 0x9E3779B9u;
    v ^= v >> 13;
    v *= 0x85EBCA6Bu;
    v ^= v >> 16;
    return v;
}

float smoothNoise(float x, float y, std::uint32_t seed) {
    const auto i = static_cast<std::int32_t>(std::floor(x));
    const auto j = static_cast<std::int32_t>(std::floor(y));
    const float tx = smoothstep(x - static_cast<float>(i));
    const float ty = smoothstep(y - static_cast<float>(j));
    const float bottom = lerp(cornerValue(i, j, seed), cornerValue(i + 1, j, seed), tx);
    const float top = lerp(cornerValue(i, j + 1, seed), cornerValue(i + 1, j + 1, seed), tx);
    return lerp(bottom, top, ty);
}

} // namespace drawing
