// The project's collision matrix as its settings give it: the pairs of layers, by index in the
// project's layers, whose objects never touch. Every pair not listed touches.
#pragma once

#include <vector>

namespace engine {

struct CollisionMatrix {
    struct Pair {
        int layerA = 0;
        int layerB = 0;
    };

    std::vector<Pair> ignored;  // in the order the settings list them
};

}  // namespace engine
