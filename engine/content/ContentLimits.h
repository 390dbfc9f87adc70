// The bounds the content must keep so that loading and building it cannot run away: they lie far
// above what real content reaches, and content past them is a fault of its file rather than a
// program that runs out of memory or draws nothing.
#pragma once

#include <cstddef>

namespace engine {

struct ContentLimits {
    // Objects in one compiled scene or template, nested templates and field cells included, and
    // objects that one expansion at play time may build (a level's random blocks). The largest
    // shipped level holds about 1,000 objects once its blocks are drawn, the physics stress
    // benchmark 75,000.
    static constexpr size_t MaxObjects = 100'000;
    // Width and height of a sprite in pixels: the texture size that GPUs can be relied on to
    // take (a larger texture fails to upload and draws black). Shipped sprites are 16 x 16.
    static constexpr int MaxSpriteSide = 8192;
};

}  // namespace engine
