// Easing curves of tweens: each maps the normalised time of a pass (0..1) to the share of the
// change applied, with exactly 0 at the start and exactly 1 at the end.
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad };

// The share of the change at normalised time `t` (clamped to 0..1).
float EaseValue(Ease ease, float t);

}  // namespace engine
