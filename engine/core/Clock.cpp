/*
 * Routes each time request to an installed source or, where that is empty, to the system clock.
 * The sources are one process-wide pair; FakeClock swaps in its own and puts the old pair back
 * when destroyed.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace engine {

namespace {

Clock::Sources& CurrentSources() {
    static Clock::Sources sources;
    return sources;
}

}  // namespace

DateTime Clock::UtcNow() {
    const auto& source = CurrentSources().utc;
    return source ? source() : SystemUtcNow();
}

int64_t Clock::MonotonicMs() {
    const auto& source = CurrentSources().monotonicMs;
    return source ? source() : SystemMonotonicMs();
}

Clock::Sources Clock::SetSource(UtcSource utc, MonotonicSource monotonicMs) {
    return std::exchange(CurrentSources(), Sources{std::move(utc), std::move(monotonicMs)});
}

DateTime Clock::SystemUtcNow() {
    // Seconds and nanoseconds apart: std::chrono::system_clock counts nanoseconds in 64 bits,
    // which wraps to the 1700s for any date after April 2262.
    std::timespec now{};
    if (std::timespec_get(&now, TIME_UTC) != TIME_UTC) return DateTime::UnixEpoch();
    return DateTime::FromUnixTime(now.tv_sec, now.tv_nsec);
}

int64_t Clock::SystemMonotonicMs() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

FakeClock::FakeClock(DateTime utc) : currentUtc(utc) {
    // Both functions hold `this`, so the object must stay in place; nested fakes must end in
    // reverse order to restore the right sources.
    previous = Clock::SetSource([this] { return currentUtc; }, [this] { return MonotonicMs(); });
}

FakeClock::~FakeClock() {
    Clock::SetSource(std::move(previous.utc), std::move(previous.monotonicMs));
}

void FakeClock::Advance(double seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(seconds > 0)) return;
    int64_t delta = std::llround(seconds * DateTime::TicksPerSecond);
    currentUtc = currentUtc.AddTicks(delta);
    // From the initial 1,000,000 ms, Advance(0.5) leaves MonotonicMs() at 1,000,500.
    monotonicTicks += delta;
}

DateTime FakeClock::DefaultStart() {
    return *DateTime::FromParts(2024, 1, 1);
}

}  // namespace engine
