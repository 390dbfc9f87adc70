// A framebuffer of its own (colour RGBA8 and 24-bit depth) for drawing without a window, and the
// read-back of what was drawn. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels read back from the GPU: RGBA8, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) with y counted from the bottom, as screen points are.
    const uint8_t* At(int x, int y) const { return &rgba[((height - 1 - y) * width + x) * 4]; }
};

// The pixels of the framebuffer bound for reading, from its bottom-left corner, top row first.
PixelImage ReadFramebufferPixels(int width, int height);

class OffscreenTarget {
  public:
    // Sizes must be positive and within the driver's limit; isComplete() tells.
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool isComplete() const { return isTargetComplete; }
    int width() const { return targetWidth; }
    int height() const { return targetHeight; }
    // Draws go here until another framebuffer is bound.
    void Bind() const;
    // Reads (and copies out of the framebuffer) come from here.
    void BindForReading() const;
    // The pixels drawn so far.
    PixelImage ReadPixels() const;

  private:
    int targetWidth;
    int targetHeight;
    uint32_t framebuffer = 0;
    uint32_t colorBuffer = 0;
    uint32_t depthBuffer = 0;
    bool isTargetComplete = false;
};

}  // namespace engine
