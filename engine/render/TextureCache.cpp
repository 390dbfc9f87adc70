/*
 * Uploads a sprite's pixels on its first lookup and finds the texture again through the slot
 * written back into the sprite. Lookup accepts a slot only if its generation, index and sprite
 * pointer all match; otherwise it uploads and appends an entry. The destructor deletes the
 * textures, so the GL context must still be current then.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/render/Gl.h"

namespace engine {

namespace {
// Slots carry the cache's generation in the top byte and the entry index + 1 below it.
constexpr uint32_t IndexBits = 24;
// Generation 2 and the third entry make slot 0x02000003.
constexpr uint32_t IndexMask = (1u << IndexBits) - 1;
uint32_t nextGeneration = 1;

float MinAlpha(const Sprite& sprite) {
    uint8_t lowest = 255;
    for (size_t i = 3; i < sprite.pixels.size(); i += 4)
        lowest = std::min(lowest, sprite.pixels[i]);
    return lowest / 255.0f;
}
}  // namespace

TextureCache::TextureCache() : generation(nextGeneration) {
    // Cycles through 1 to 255, which fits the top byte and skips 0, so a slot of 0 matches no
    // cache.
    nextGeneration = nextGeneration % 255 + 1;
    const uint8_t white[4] = {255, 255, 255, 255};
    solidWhite = CreateRgba(1, 1, white, true);
}

TextureCache::~TextureCache() {
    for (const Entry& entry : entries) glDeleteTextures(1, &entry.texture.texture);
    glDeleteTextures(1, &solidWhite);
}

uint32_t TextureCache::CreateRgba(int width, int height, const uint8_t* pixels, bool isNearest) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The new texture stays bound on return, replacing the caller's binding.
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the upload is v = 0, so meshes address the image's top row at v = 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = isNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

SpriteTexture TextureCache::Lookup(const Sprite* sprite) {
    // The size check keeps the upload from reading past a short pixel buffer.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() < static_cast<size_t>(sprite->width) * sprite->height * 4) {
        return {solidWhite, 1};
    }
    const uint32_t slot = sprite->textureSlot;
    // A low part of 0 wraps to the largest uint32_t and fails the bounds check below.
    const uint32_t index = (slot & IndexMask) - 1;
    if (slot >> IndexBits == generation && index < entries.size() &&
        entries[index].sprite == sprite) {
        return entries[index].texture;
    }
    const SpriteTexture texture{
        CreateRgba(sprite->width, sprite->height, sprite->pixels.data(), true), MinAlpha(*sprite)};
    entries.push_back({sprite, texture});
    sprite->textureSlot = (generation << IndexBits) | static_cast<uint32_t>(entries.size());
    return texture;
}

}  // namespace engine
