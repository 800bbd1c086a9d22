// Vectors.cpp — turning a vector, and the two random functions every random draw goes through;
// the smaller vector helpers are inline in Vectors.hpp.
#include "QuillfernGame.hpp"

#include <cmath>

QuillfernGame::Vec2 QuillfernGame::rotated(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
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
