// A sky: a vertical gradient from the zenith colour through the horizon colour to the ground
// colour, seen in the direction each pixel looks. A content record, named by id.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct SkyMaterial {
    Color topColor{0.35f, 0.6f, 0.9f, 1};
    Color horizonColor{0.8f, 0.88f, 0.95f, 1};
    Color bottomColor{0.45f, 0.42f, 0.4f, 1};
    // How sharply the gradient bends at the horizon (1: evenly).
    float exponent = 1;
};

}  // namespace engine
