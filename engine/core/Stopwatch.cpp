/*
 * Adds each finished interval to a total at Stop; a reading taken while running adds the open
 * interval without storing it.
 */
#include "engine/core/Stopwatch.h"

#include "engine/core/Clock.h"

namespace engine {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // Starting again would move startMs and lose the time already running.
    if (isRunning) return;
    startMs = Clock::MonotonicMs();
    isRunning = true;
}

void Stopwatch::Stop() {
    if (!isRunning) return;
    elapsedMs += Clock::MonotonicMs() - startMs;
    isRunning = false;
}

void Stopwatch::Reset() {
    elapsedMs = 0;
    isRunning = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    return isRunning ? elapsedMs + (Clock::MonotonicMs() - startMs) : elapsedMs;
}

}  // namespace engine
