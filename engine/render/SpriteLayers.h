// Sprite images copied into texture arrays, one array for each image size, so that one draw can
// take a different sprite for each block face it covers. A sprite is found by the texture it was
// uploaded as and copied on first sight; the copies stay until Clear, since a still field keeps
// showing the same few sprites.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

struct Sprite;

// Where a sprite lies: its size's array and the layer in it.
struct SpriteLayer {
    uint32_t array = 0;
    int layer = 0;
};

class SpriteLayers {
  public:
    SpriteLayers() = default;
    ~SpriteLayers();
    SpriteLayers(const SpriteLayers&) = delete;
    SpriteLayers& operator=(const SpriteLayers&) = delete;

    // The layer of the sprite uploaded as `texture` (null or empty: plain white), copied in on
    // first sight; none when its size's array holds as many layers as the GL allows.
    std::optional<SpriteLayer> Find(uint32_t texture, const Sprite* sprite);
    // Whether `texture` is one of the arrays.
    bool IsArray(uint32_t texture) const;
    // Lets every array go.
    void Clear();

  private:
    struct Array {
        uint32_t texture = 0;
        int width = 0, height = 0;
        int capacity = 0;             // layers the GL texture has room for
        std::vector<uint8_t> pixels;  // every layer's, one after another
        int layerCount() const { return static_cast<int>(pixels.size() / (width * height * 4)); }
    };

    // Gives an array room for one more layer, copying the layers it has into the larger texture.
    bool Grow(Array& array);
    void UploadLayers(const Array& array, int first) const;

    std::map<std::pair<int, int>, Array> bySize;
    std::unordered_map<uint32_t, SpriteLayer> byTexture;
    int maxLayers = 0;
};

}  // namespace engine
