/*
 * Turns clamped time into a share of the change, one polynomial per curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

float EaseValue(Ease ease, float t) {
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
            // At t = 0.75 this gives 1 - 2 * 0.0625 = 0.875.
            return 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

}  // namespace engine
