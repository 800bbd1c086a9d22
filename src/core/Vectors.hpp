// Vectors.hpp — the small vector helpers, defined inline: the simulation calls them for every
// pair of records it compares, and a call into another translation unit costs more than the
// arithmetic. The operations and their order are those of the helpers' definitions, so the
// results are the same bits (the build does not contract multiply-adds).
#pragma once

#include "QuillfernGame.hpp"

#include <cmath>

inline float QuillfernGame::lengthSquared(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

inline QuillfernGame::Vec2 QuillfernGame::normalized(Vec2 v) {
    const float squared = lengthSquared(v);
    if (squared <= 0.000001f) {
        return {0.0f, 0.0f};
    }
    const float scale = 1.0f / std::sqrt(squared);
    return {v.x * scale, v.y * scale};
}

inline float QuillfernGame::distanceSquared(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
