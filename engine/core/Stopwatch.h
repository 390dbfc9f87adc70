// A millisecond stopwatch on the engine's monotonic clock: it accumulates the running intervals
// between Start and Stop, so a paused stopwatch keeps its reading.
#pragma once

#include <cstdint>

namespace engine {

class Stopwatch {
  public:
    // A new stopwatch that is already running.
    static Stopwatch StartNew();

    // Starts or resumes measuring; does nothing while running.
    void Start();
    // Stops measuring and keeps the elapsed time; does nothing while stopped.
    void Stop();
    // Stops and clears the elapsed time.
    void Reset();
    // Clears the elapsed time and starts measuring.
    void Restart();

    int64_t ElapsedMilliseconds() const;
    bool IsRunning() const { return isRunning; }

  private:
    int64_t elapsedMs = 0;  // accumulated up to the last Stop
    int64_t startMs = 0;    // clock reading at the last Start, while running
    bool isRunning = false;
};

}  // namespace engine
