// The GPU textures of content sprites, uploaded on first use with nearest filtering (pixel art
// stays crisp), plus a white texture for untextured draws. The sprite's textureSlot remembers
// its entry; a slot written by another cache (an earlier GL context) is recognised and replaced.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Sprite.h"

namespace engine {

// A sprite's texture and the lowest alpha among its texels (0..1): a sprite drawn with a colour
// whose alpha keeps every texel at one half or more needs no alpha cut-out.
struct SpriteTexture {
    uint32_t texture = 0;
    float minAlpha = 1;
};

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a sprite (the white texture for null or empty sprites).
    uint32_t TextureOf(const Sprite* sprite) { return Lookup(sprite).texture; }
    SpriteTexture Lookup(const Sprite* sprite);
    uint32_t white() const { return solidWhite; }
    int uploadedCount() const { return static_cast<int>(entries.size()); }

    // A new RGBA8 texture from pixels stored top row first; the caller owns it.
    static uint32_t CreateRgba(int width, int height, const uint8_t* pixels, bool isNearest);

  private:
    struct Entry {
        const Sprite* sprite;
        SpriteTexture texture;
    };

    uint32_t generation;
    uint32_t solidWhite = 0;
    std::vector<Entry> entries;
};

}  // namespace engine
