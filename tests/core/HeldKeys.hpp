// HeldKeys.hpp — driving the game frame by frame with a chosen set of keys held.
#pragma once

#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <vector>

using Keys = std::vector<kelvo::Key>;

inline constexpr float frameTime = 1.0f / 60.0f;

// Holds exactly these keys, as the engine would report them for the next frame.
inline void holdOnly(const Keys& keys) {
    kelvo::headless::releaseAllKeys();
    for (kelvo::Key key : keys) {
        kelvo::headless::setKeyHeld(key, true);
    }
}

inline void runFrames(QuillfernGame& game, const std::vector<Keys>& frames, float dt = frameTime) {
    for (const Keys& keys : frames) {
        holdOnly(keys);
        game.update(dt);
    }
    kelvo::headless::releaseAllKeys();
}
