// Paces a window's frames: waits out what is left of a frame's share of a second at the target
// rate and measures the real time each frame took.
#pragma once

#include <cstdint>

namespace engine {

class FrameLimiter {
  public:
    FrameLimiter();

    // Waits until 1/framesPerSecond has passed since the previous frame began (no wait for a rate
    // of 0 or less) and returns the real seconds since then; a new frame begins now.
    double WaitForNextFrame(int framesPerSecond);
    // Starts timing afresh, e.g. after a pause, so the pause is not counted as a frame.
    void Restart();

  private:
    double Elapsed() const;

    uint64_t frameStart = 0;
    double ticksPerSecond = 1;
};

}  // namespace engine
