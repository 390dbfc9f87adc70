#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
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
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    auto sinceEpoch =
        std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpoch().AddTicks(sinceEpoch.count());
}

int64_t Clock::SystemMonotonicMs() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

FakeClock::FakeClock(DateTime utc) : now(utc) {
    previous = Clock::SetSource([this] { return now; }, [this] { return MonotonicMs(); });
}

FakeClock::~FakeClock() {
    Clock::SetSource(std::move(previous.utc), std::move(previous.monotonicMs));
}

void FakeClock::Advance(double seconds) {
    if (!(seconds > 0)) return;
    int64_t delta = std::llround(seconds * DateTime::TicksPerSecond);
    now = now.AddTicks(delta);
    monotonicTicks += delta;
}

DateTime FakeClock::DefaultStart() {
    return *DateTime::FromParts(2024, 1, 1);
}

}  // namespace engine
