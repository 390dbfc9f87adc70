/*
 * Keeps sprite images as layers of GL texture arrays, with a copy of their pixels in main memory.
 * Find answers from byTexture when it has met the texture before; otherwise it appends the pixels
 * to the array for that width and height, has Grow make room when the array is full, and uploads
 * the new layer. Clear and the destructor delete GL textures, so the context must still be current
 * then.
 */
#include "engine/render/SpriteLayers.h"

#include <algorithm>

#include "engine/content/Sprite.h"
#include "engine/render/Gl.h"

namespace engine {

namespace {
constexpr uint8_t White[4] = {255, 255, 255, 255};

bool HasPixels(const Sprite* sprite) {
    return sprite && sprite->width > 0 && sprite->height > 0 &&
           sprite->pixels.size() >= static_cast<size_t>(sprite->width) * sprite->height * 4;
}
}  // namespace

SpriteLayers::~SpriteLayers() {
    Clear();
}

void SpriteLayers::Clear() {
    for (auto& [size, array] : bySize) glDeleteTextures(1, &array.texture);
    bySize.clear();
    byTexture.clear();
}

bool SpriteLayers::IsArray(uint32_t texture) const {
    return std::any_of(bySize.begin(), bySize.end(),
                       [&](const auto& item) { return item.second.texture == texture; });
}

std::optional<SpriteLayer> SpriteLayers::Find(uint32_t texture, const Sprite* sprite) {
    if (const auto found = byTexture.find(texture); found != byTexture.end()) return found->second;
    // A sprite that is missing, has no size or holds too few bytes becomes one white texel, in the
    // same array as real sprites of 1 by 1.
    const bool isWhite = !HasPixels(sprite);
    const int width = isWhite ? 1 : sprite->width, height = isWhite ? 1 : sprite->height;
    Array& array = bySize[{width, height}];
    array.width = width;
    array.height = height;
    // Read before the pixels go in, so it is the new layer's index: with 3 layers held, the new
    // one is layer 3.
    const int layer = array.layerCount();
    if (layer == array.capacity && !Grow(array)) return std::nullopt;
    const uint8_t* pixels = isWhite ? White : sprite->pixels.data();
    array.pixels.insert(array.pixels.end(), pixels, pixels + width * height * 4);
    UploadLayers(array, layer);
    return byTexture[texture] = SpriteLayer{array.texture, layer};
}

bool SpriteLayers::Grow(Array& array) {
    if (maxLayers == 0) glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
    if (array.capacity >= maxLayers) return false;
    // Capacities run 4, 8, 16 and so on up to the limit. The texture name stays the same, so
    // layers handed out earlier stay valid.
    array.capacity = std::clamp(array.capacity * 2, 4, maxLayers);
    if (array.texture == 0) glGenTextures(1, &array.texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture);
    // New storage loses the old contents, which is why the pixels are kept and uploaded again from
    // layer 0 below.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, array.width, array.height, array.capacity, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // As the sprites' own textures: nearest texels, clamped at the edges, no mip levels.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    UploadLayers(array, 0);
    return true;
}

void SpriteLayers::UploadLayers(const Array& array, int first) const {
    const int count = array.layerCount() - first;
    if (count <= 0) return;
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(
        GL_TEXTURE_2D_ARRAY, 0, 0, 0, first, array.width, array.height, count, GL_RGBA,
        GL_UNSIGNED_BYTE,
        array.pixels.data() + static_cast<size_t>(first) * array.width * array.height * 4);
}

}  // namespace engine
