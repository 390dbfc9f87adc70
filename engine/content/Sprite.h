// A named picture from the content: RGBA8 pixels, top row first. The renderer uploads it on first
// use and keeps the texture's slot here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a
    // Filled by the renderer when it uploads the pixels; 0 until then. Mutable because sprites
    // are reached through const references from components.
    mutable uint32_t textureSlot = 0;
};

}  // namespace engine
