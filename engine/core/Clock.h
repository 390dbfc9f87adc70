// The engine's clocks: wall-clock UTC time and a steady millisecond count. Both come from the
// system unless a test installs its own source; FakeClock is that source for tests.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/DateTime.h"

namespace engine {

class Clock {
  public:
    using UtcSource = std::function<DateTime()>;
    using MonotonicSource = std::function<int64_t()>;
    struct Sources {
        UtcSource utc;
        MonotonicSource monotonicMs;
    };

    // The current UTC time.
    static DateTime UtcNow();
    // Milliseconds of a steady clock with an arbitrary origin; never goes backwards.
    static int64_t MonotonicMs();

    // Replaces the time sources (an empty function means the system's); returns the previous ones.
    static Sources SetSource(UtcSource utc, MonotonicSource monotonicMs);

    static DateTime SystemUtcNow();
    static int64_t SystemMonotonicMs();
};

// Test clock: installs itself as the clock source for its lifetime and restores the previous
// source when destroyed. Time moves only when the test moves it.
class FakeClock {
  public:
    // Starts at `utc` (by default 2024-01-01T00:00:00Z); the monotonic count starts at a nonzero
    // value, as a real one does.
    explicit FakeClock(DateTime utc = DefaultStart());
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves both the UTC and the monotonic time forward; a negative amount is ignored.
    void Advance(double seconds);
    // Sets the wall clock alone, as when the device clock is changed or the app was closed.
    void SetUtc(DateTime utc) { currentUtc = utc; }
    DateTime Utc() const { return currentUtc; }
    int64_t MonotonicMs() const { return monotonicTicks / DateTime::TicksPerMillisecond; }

    static DateTime DefaultStart();

  private:
    DateTime currentUtc;
    int64_t monotonicTicks = 1'000'000 * DateTime::TicksPerMillisecond;
    Clock::Sources previous;
};

}  // namespace engine
