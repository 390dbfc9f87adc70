// One finger on the screen as the game reads it in a frame: a small id kept while the finger is
// down, its position in pixels (origin bottom-left) and the one phase it has in this frame.
#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // The lowest id no other current touch holds when the finger lands; kept until it lifts.
    int fingerId = 0;
    Vec2 position{0, 0};
    // Movement since the previous frame, in pixels.
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
