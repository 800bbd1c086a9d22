// Invariants.hpp — what must hold after every frame of a run, whatever the player does: finite
// numbers everywhere, health within its maximum, the entity arrays within the spawning limits,
// the wave in step with the clock, the dawn leaving the final boss alone, selections in range.
#pragma once

#include "support/GameAccess.hpp"

#include "kelvo/headless/Headless.hpp"

#include <string>
#include <vector>

namespace soak {

// Remembers the previous frame, so counters that only grow within a run can be checked.
class InvariantWatch {
public:
    // Forgets the previous frame; called when a new run begins.
    void startRun() { seen_ = false; }

    // The first broken invariant after a frame, described, or an empty string.
    std::string check(QuillfernGameTestAccess& a);

private:
    bool seen_ = false;
    int kills_ = 0;
    int level_ = 0;
    int revivesUsed_ = 0;
    float runTime_ = 0.0f;
};

// The first recorded draw call with a number that is not finite, described, or an empty string.
std::string checkDrawCalls(const std::vector<kelvo::headless::DrawCall>& calls);

} // namespace soak
