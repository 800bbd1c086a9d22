// FramePacer.hpp — frame times for update(dt) and the sleep that caps the frame rate where
// vsync does not wait.
//
// Pure logic on time points the caller reads from its clock, so it is tested without one:
// nextFrame() gives the time since the previous frame began, capped at 0.25 s; afterSwap()
// says until when to sleep, if at all. Vsync is trusted unless most of the first frames come
// back faster than any display refreshes (a virtual display); from then on, and without
// vsync, every frame sleeps to about 60 frames per second. Even with trusted vsync, a frame
// of a hidden or minimised window, or one whose swap came back that fast, sleeps too: many
// systems stop waiting for vsync while nothing of the window is shown, and the loop would
// otherwise spin. Unpaced (a benchmark), nothing ever sleeps. Main thread only.
#pragma once

#include <chrono>
#include <optional>

namespace kelvo::detail {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr float longestFrameSeconds = 0.25f;
    static constexpr auto cappedFramePeriod = std::chrono::microseconds(16667);
    // No display refreshes faster than this; a swap that returns quicker did not wait.
    static constexpr auto fastestVsyncPeriod = std::chrono::microseconds(2500);
    // Frames measured before deciding whether vsync really waits.
    static constexpr int vsyncProbeFrames = 30;

    // vsync: the driver took the swap interval; paced false: neither vsync nor the sleep.
    FramePacer(bool vsync, bool paced, Clock::time_point start);

    // Starts a frame; seconds since the previous frame (or construction) began, capped.
    float nextFrame(Clock::time_point now);
    // After the swap: when to sleep until, or nothing. shown is false while the window is
    // hidden, minimised or has an empty drawable.
    std::optional<Clock::time_point> afterSwap(Clock::time_point now, bool shown);

private:
    bool vsync_;
    bool paced_;
    bool capped_;
    int probedFrames_ = 0;
    int fastFrames_ = 0;
    Clock::time_point frameStart_;
};

} // namespace kelvo::detail
