// Draws the interface: every active canvas bottom first, and in each its images and texts (with
// their outlines) in hierarchy order, as screen-space triangles through the quad batch. An
// element's rotation turns it about its pivot (a half turn about X or Y mirrors it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/TextLayoutCache.h"

namespace engine {

class GpuResources;
class Canvas;
class Graphic;
class Image;
class Text;
class RectTransform;
struct TextBlock;

class CanvasRenderer {
  public:
    explicit CanvasRenderer(GpuResources& gpu) : gpu(gpu) {}

    // Draws all canvases over what is in the framebuffer; returns the draw calls made.
    int Draw();

  private:
    struct Placement {
        Vec2 pivot;
        Vec2 scale;     // accumulated local scale, without the canvas factor
        Quat rotation;  // the element's world rotation
        // Screen position of a point given in the element's unscaled, unrotated pixels.
        Vec2 Apply(Vec2 point) const;
    };

    void DrawImage(const Image& image, const RectTransform& rect, const Placement& placement);
    void DrawText(const Text& text, const RectTransform& rect, const Placement& placement,
                  float canvasFactor);
    void DrawRadial(const Image& image, const Rect& area, uint32_t texture,
                    const Placement& placement);
    // The glyph quads of a laid-out text, moved by `offset` pixels, in one colour.
    void DrawGlyphs(const TextBlock& block, uint32_t texture, const Placement& placement,
                    Vec2 offset, const Vec4& color);

    GpuResources& gpu;
    TextLayoutCache layouts;
    // The canvases and one canvas's graphics of the frame being drawn, kept for their room.
    std::vector<Canvas*> canvasScratch;
    std::vector<Graphic*> graphicScratch;
};

}  // namespace engine
