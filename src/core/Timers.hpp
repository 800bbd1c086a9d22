// Timers.hpp — timers that count down by the frame time and stop at exactly zero.
#pragma once

// The timer's value minus dt when that is above 0, otherwise 0.
inline float countDown(float timer, float dt) {
    const float left = timer - dt;
    return left > 0.0f ? left : 0.0f;
}
