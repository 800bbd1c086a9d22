// FramePacer.cpp — the measured frame time and the decision to sleep after a swap.
#include "common/FramePacer.hpp"

#include <algorithm>

namespace kelvo::detail {

// Caps the time between frame starts and picks a wake-up time after the swap; both use the stored
// frame start, so nextFrame() has to run before afterSwap() in each frame.
FramePacer::FramePacer(bool vsync, bool paced, Clock::time_point start)
    : vsync_(vsync), paced_(paced), capped_(paced && !vsync), frameStart_(start) {}

float FramePacer::nextFrame(Clock::time_point now) {
    const float seconds = std::chrono::duration<float>(now - frameStart_).count();
    frameStart_ = now;
    return std::min(seconds, longestFrameSeconds);
}

std::optional<FramePacer::Clock::time_point> FramePacer::afterSwap(Clock::time_point now, bool shown) {
    const bool fast = now - frameStart_ < fastestVsyncPeriod;
    if (vsync_ && probedFrames_ < vsyncProbeFrames) {
        fastFrames_ += fast ? 1 : 0;
        // Of 30 frames, 16 fast ones end the trust in vsync and 15 do not; the count then stays at
        // 30, so this is decided once.
        if (++probedFrames_ == vsyncProbeFrames && fastFrames_ * 2 > vsyncProbeFrames) {
            vsync_ = false;
            capped_ = paced_;
        }
    }
    if (capped_ || (paced_ && (fast || !shown))) {
        return frameStart_ + cappedFramePeriod;
    }
    return std::nullopt;
}

} // namespace kelvo::detail
