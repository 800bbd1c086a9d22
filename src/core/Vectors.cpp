// Vectors.cpp — the vector helpers and the two random functions every random draw goes through.
#include "QuillfernGame.hpp"

#include <cmath>

QuillfernGame::Vec2 QuillfernGame::rotated(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float QuillfernGame::lengthSquared(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

QuillfernGame::Vec2 QuillfernGame::normalized(Vec2 v) {
    const float squared = lengthSquared(v);
    if (squared <= 0.000001f) {
        return {0.0f, 0.0f};
    }
    const float scale = 1.0f / std::sqrt(squared);
    return {v.x * scale, v.y * scale};
}

float QuillfernGame::distanceSquared(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float QuillfernGame::randomFloat(float a, float b) {
    const std::uint32_t u = static_cast<std::uint32_t>(randomEngine());
    float r = static_cast<float>(u) * 0x1p-32f;
    if (r >= 1.0f) {
        r = 0.99999994f; // u rounded up to 2^32: keep the range half-open
    }
    return r * (b - a) + a;
}

QuillfernGame::Vec2 QuillfernGame::randomSpawnPosition(float distance) {
    const float angle = randomFloat(0.0f, 6.2831855f);
    return {playerPosition.x + distance * std::cos(angle), playerPosition.y + distance * std::sin(angle)};
}
