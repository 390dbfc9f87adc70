/*
 * Checks the wall clock, the monotonic clock and the stopwatch that measures with them. A
 * FakeClock replaces the clock behind the static Clock calls for as long as it lives, so tests
 * step time by hand instead of waiting, and its scope decides when the previous clock returns.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Stopwatch.h"

namespace engine {
namespace {

TEST(ClockTest, SystemClockTellsTheRealTime) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = Clock::UtcNow().UnixSeconds();
    EXPECT_GE(now, before);
    // Two seconds of slack cover a second ticking over and a slow run.
    EXPECT_LE(now, before + 2);

    const int64_t first = Clock::MonotonicMs();
    // Both reads may fall in the same millisecond, so equality is allowed.
    EXPECT_LE(first, Clock::MonotonicMs());
}

TEST(ClockTest, FakeClockMovesBothClocksAndRestoresTheSystemOne) {
    {
        // The inner braces end the fake's life before the real time is compared below.
        FakeClock clock(*DateTime::FromParts(2024, 5, 1, 10, 20, 30));
        const int64_t startMs = Clock::MonotonicMs();
        EXPECT_EQ(Clock::UtcNow().ToRoundTripString(), "2024-05-01T10:20:30.0000000Z");

        clock.Advance(90.25);
        EXPECT_EQ(Clock::UtcNow().ToRoundTripString(), "2024-05-01T10:22:00.2500000Z");
        EXPECT_EQ(Clock::MonotonicMs() - startMs, 90250);

        clock.Advance(-10);  // ignored: the monotonic clock never goes back
        EXPECT_EQ(Clock::MonotonicMs() - startMs, 90250);

        // A wall-clock jump (device clock changed, app closed) leaves the monotonic clock alone.
        clock.SetUtc(*DateTime::FromParts(2030, 1, 1));
        EXPECT_EQ(Clock::UtcNow().Year(), 2030);
        EXPECT_EQ(Clock::MonotonicMs() - startMs, 90250);
    }
    const int64_t realNow = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(Clock::UtcNow().UnixSeconds()), static_cast<double>(realNow),
                2.0);
}

TEST(ClockTest, NestedFakeClockRestoresTheOuterOne) {
    FakeClock outer(*DateTime::FromParts(2024, 1, 1));
    {
        FakeClock inner(*DateTime::FromParts(2025, 1, 1));
        EXPECT_EQ(Clock::UtcNow().Year(), 2025);
    }
    EXPECT_EQ(Clock::UtcNow().Year(), 2024);
    // The outer clock must be back in use, not merely its last time: advancing it has to show.
    outer.Advance(1);
    EXPECT_EQ(Clock::UtcNow().Second(), 1);
}

TEST(ClockTest, SubMillisecondStepsAddUp) {
    FakeClock clock;
    const int64_t startMs = Clock::MonotonicMs();
    for (int i = 0; i < 3; ++i) clock.Advance(0.0004);
    // Three steps of 0.4 ms make 1.2 ms, read as 1. Rounding each step to whole milliseconds would
    // lose them all.
    EXPECT_EQ(Clock::MonotonicMs() - startMs, 1);
}

TEST(StopwatchTest, AccumulatesRunningIntervalsOnly) {
    FakeClock clock;
    Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    clock.Advance(5);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);

    watch.Start();
    clock.Advance(1.5);
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1500);
    watch.Start();  // already running: the start point stays
    clock.Advance(0.5);
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);

    clock.Advance(10);  // stopped: not counted
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
    // Starting after a stop adds to the earlier 2000 ms.
    watch.Start();
    clock.Advance(0.25);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2250);
}

TEST(StopwatchTest, ResetAndRestart) {
    FakeClock clock;
    Stopwatch watch = Stopwatch::StartNew();
    EXPECT_TRUE(watch.IsRunning());
    clock.Advance(3);
    // Drops the 3 seconds so far and keeps running, so only the next second counts.
    watch.Restart();
    clock.Advance(1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 1000);
    EXPECT_TRUE(watch.IsRunning());

    // Unlike Restart, this also stops the watch, so the second after it is not counted.
    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    clock.Advance(1);
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

}  // namespace
}  // namespace engine
