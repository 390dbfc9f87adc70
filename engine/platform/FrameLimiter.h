// Paces a window's frames: waits out what is left of a frame's share of a second at the target
// rate and measures the real time each frame took. Where the display's refresh calls the loop
// (the browser), it tells instead whether a frame is due, without waiting.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

class FrameLimiter {
  public:
    FrameLimiter();

    // Waits until 1/framesPerSecond has passed since the previous frame began (no wait for a rate
    // of 0 or less) and returns the real seconds since then; a new frame begins now.
    double WaitForNextFrame(int framesPerSecond);
    // Without waiting: the real seconds since the previous due frame once 1/framesPerSecond has
    // about passed (a new frame begins now), else empty. Refreshes come a little early or late;
    // what a frame took early or late is made up by the next, so the rate holds on average.
    std::optional<double> TakeDueFrame(int framesPerSecond);
    // Starts timing afresh, e.g. after a pause, so the pause is not counted as a frame.
    void Restart();

  private:
    double Elapsed() const;

    uint64_t frameStart = 0;
    double ticksPerSecond = 1;
    double lateness = 0;  // seconds the due frames so far came after their time (or before it)
};

}  // namespace engine
