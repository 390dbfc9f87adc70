/*
 * Times frames with SDL's performance counter, measured from a shared frameStart. WaitForNextFrame
 * blocks until the budget is spent, while TakeDueFrame returns at once and carries its timing
 * error forward in `lateness`.
 */
#include "engine/platform/FrameLimiter.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

FrameLimiter::FrameLimiter()
    : frameStart(SDL_GetPerformanceCounter()),
      ticksPerSecond(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FrameLimiter::Elapsed() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
}

double FrameLimiter::WaitForNextFrame(int framesPerSecond) {
    if (framesPerSecond > 0) {
        const double budget = 1.0 / framesPerSecond;
        // Sleep most of the rest, then spin the last millisecond: sleeps overshoot.
        double left = budget - Elapsed();
        // At 60 frames per second with 5 ms used, 11.67 ms are left and the sleep is 10 ms.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        while (Elapsed() < budget) {
        }
    }
    const double elapsed = Elapsed();
    Restart();
    return elapsed;
}

std::optional<double> FrameLimiter::TakeDueFrame(int framesPerSecond) {
    const double elapsed = Elapsed();
    if (framesPerSecond > 0) {
        const double budget = 1.0 / framesPerSecond;
        const double slack = std::min(0.004, budget / 4);
        // At 60 the budget is 16.7 ms and the slack 4 ms: a refresh after 13 ms is due and leaves
        // lateness at -3.7 ms, so the next is due from 16.3 ms.
        if (elapsed + lateness < budget - slack) return std::nullopt;
        // Capping lateness at one budget keeps a long stall from causing a burst of catch-up
        // frames.
        lateness = std::clamp(elapsed + lateness - budget, -slack, budget);
    }
    // Restart would also clear lateness and lose the carried error.
    frameStart = SDL_GetPerformanceCounter();
    return elapsed;
}

void FrameLimiter::Restart() {
    frameStart = SDL_GetPerformanceCounter();
    lateness = 0;
}

}  // namespace engine
