// Easing curves of tweens: each maps the normalised time of a pass (0..1) to the share of the
// change applied, with exactly 0 at the start and exactly 1 at the end.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad };

// The share of the change at normalised time `t` (clamped to 0..1). Inline: every tween tick
// calls it.
inline float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            return 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

}  // namespace engine
