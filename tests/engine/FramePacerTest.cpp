// FramePacerTest.cpp — frame times are measured and capped, and the loop sleeps exactly where
// vsync does not hold it back: no vsync, vsync that never waits, a frame of a hidden window
// or one whose swap came straight back. Time points are made up; nothing here waits.
#include "common/FramePacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using kelvo::detail::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr auto refresh = microseconds(16667);

// Runs frames of a given length (update, render and swap) on a made-up clock.
class PacedLoop {
public:
    PacedLoop(bool vsync, bool paced) : pacer_(vsync, paced, now_) {}

    // One frame; returns how long after its start the loop is told to sleep until, if at all.
    std::optional<Clock::duration> frame(Clock::duration length, bool shown = true) {
        pacer_.nextFrame(now_);
        const Clock::time_point start = now_;
        now_ += length;
        const std::optional<Clock::time_point> until = pacer_.afterSwap(now_, shown);
        if (!until) {
            return std::nullopt;
        }
        now_ = std::max(now_, *until);
        return *until - start;
    }

private:
    Clock::time_point now_{};
    FramePacer pacer_;
};

TEST(FramePacer, DtIsTheTimeSinceThePreviousFrameBeganCappedAtAQuarterSecond) {
    FramePacer pacer(true, true, Clock::time_point{});
    Clock::time_point now{};
    const struct {
        Clock::duration sincePrevious;
        float dt;
    } cases[] = {{milliseconds(10), 0.01f}, {milliseconds(250), 0.25f}, {milliseconds(251), 0.25f},
                 {std::chrono::seconds(30), 0.25f}, {microseconds(16667), 0.016667f}};
    for (const auto& c : cases) {
        now += c.sincePrevious;
        EXPECT_FLOAT_EQ(pacer.nextFrame(now), c.dt);
    }
}

TEST(FramePacer, WorkingVsyncIsNotSleptOnButHiddenOrUnwaitedFramesAre) {
    PacedLoop loop(true, true);
    for (int i = 0; i < 2 * FramePacer::vsyncProbeFrames; ++i) {
        ASSERT_EQ(loop.frame(refresh), std::nullopt) << i;
    }
    // A minimised window whose swaps still take a while, and one whose swaps stopped waiting.
    EXPECT_EQ(loop.frame(milliseconds(4), false), refresh);
    EXPECT_EQ(loop.frame(microseconds(300)), refresh);
    EXPECT_EQ(loop.frame(refresh), std::nullopt); // shown again, waiting again
}

TEST(FramePacer, VsyncThatNeverWaitsIsReplacedByTheSleepForGood) {
    PacedLoop loop(true, true);
    for (int i = 0; i < FramePacer::vsyncProbeFrames; ++i) {
        loop.frame(microseconds(500));
    }
    // From now on even frames too slow to look unwaited are capped.
    EXPECT_EQ(loop.frame(milliseconds(5)), refresh);
    EXPECT_EQ(loop.frame(milliseconds(20)), refresh); // already late: the sleep ends at once
}

TEST(FramePacer, WithoutVsyncEveryFrameSleepsToTheCappedPeriod) {
    PacedLoop loop(false, true);
    for (const auto length : {microseconds(100), microseconds(5000), microseconds(16000)}) {
        EXPECT_EQ(loop.frame(length), refresh);
    }
}

TEST(FramePacer, UnpacedLoopsNeverSleep) {
    PacedLoop loop(false, false);
    for (int i = 0; i < 2 * FramePacer::vsyncProbeFrames; ++i) {
        ASSERT_EQ(loop.frame(microseconds(100), i % 2 == 0), std::nullopt) << i;
    }
}

} // namespace
