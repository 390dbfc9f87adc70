// Frame times as recorded sessions write them: in microseconds, as the shortest decimal that reads
// back as exactly the frame time the recorded run had (a frame time in seconds written with a few
// digits need not read back as the same float), so that a replay runs each frame with exactly
// that time.
#pragma once

#include <cmath>

namespace app {

constexpr double MaxFrameMicros = 1e6;  // a frame lasts at most a second, as --dt allows

inline float FrameTimeOfMicros(double micros) {
    return static_cast<float>(micros / 1e6);
}

inline double MicrosOfFrameTime(float seconds) {
    const double micros = static_cast<double>(seconds) * 1e6;
    double scale = 1;
    for (int decimals = 0; decimals < 10; ++decimals, scale *= 10) {
        const double written = std::round(micros * scale) / scale;
        if (FrameTimeOfMicros(written) == seconds) return written;
    }
    // Within a double's rounding of the float, which reads back as that float.
    return micros;
}

}  // namespace app
