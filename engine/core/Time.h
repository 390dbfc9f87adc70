// Frame timing: scaled and unscaled frame time, game time, the frame count and the frame-rate
// setting. Game time is kept in double precision so long runs do not drift.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // scaled seconds since the start, at this frame
    double unscaledTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    // Frames per second the window caps to; -1 means uncapped. Headless runs use the fixed frame
    // time.
    int targetFrameRate = -1;
    float fixedDeltaTime = 0.02f;
    int maxFixedStepsPerFrame = 8;
    double fixedTime = 0;
};

}  // namespace engine
