#include "engine/platform/FrameLimiter.h"

#include <SDL.h>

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
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        while (Elapsed() < budget) {
        }
    }
    const double elapsed = Elapsed();
    Restart();
    return elapsed;
}

void FrameLimiter::Restart() {
    frameStart = SDL_GetPerformanceCounter();
}

}  // namespace engine
