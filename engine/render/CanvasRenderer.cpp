/*
 * Draws the images and texts of the active canvases as textured polygons in screen pixels. Draw
 * walks the graphics in the order they are collected and passes each with a Placement to DrawImage
 * or DrawText. Those work in a rectangle without scale or rotation, and Placement::Apply scales
 * and turns every corner about the pivot as the last step. The polygons go into the batch held by
 * gpu, between its Begin and its Flush.
 */
#include "engine/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The rectangle the element would have without its local scales, about the same pivot.
Rect Unscaled(const Rect& rect, Vec2 pivot, Vec2 scale) {
    // Divides distances from the pivot by the scale, which Placement::Apply multiplies back in.
    // With the pivot at 100 and a scale of 2, an edge at 140 moves to 120. The scale must not be
    // zero on either axis; Draw skips such graphics.
    const Vec2 low = pivot + (rect.min() - pivot) / scale;
    const Vec2 high = pivot + (rect.max() - pivot) / scale;
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// A rectangle of the sprite's proportions, as large as fits in `area`, centred in it.
Rect FitAspect(const Rect& area, const Sprite& sprite) {
    const float spriteAspect = static_cast<float>(sprite.width) / sprite.height;
    Rect fitted = area;
    // An area wider than the sprite keeps its height: 200 x 100 with a square sprite becomes 100 x
    // 100, moved right by 50.
    if (area.width / area.height > spriteAspect) {
        fitted.width = area.height * spriteAspect;
        fitted.x += (area.width - fitted.width) * 0.5f;
    } else {
        fitted.height = area.width / spriteAspect;
        fitted.y += (area.height - fitted.height) * 0.5f;
    }
    return fitted;
}

// The point where the ray from the centre at `angle` leaves the square -1..1.
Vec2 SquareEdge(float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    // The larger component becomes 1 or -1, which puts the point on an edge: at 30 degrees, (0.87,
    // 0.5) becomes about (1, 0.58). It is at least 0.7 for a unit vector, so this never divides by
    // zero.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
}  // namespace

Vec2 CanvasRenderer::Placement::Apply(Vec2 point) const {
    // Scaling comes before turning so that it acts along the element's own axes; the other way
    // round, an uneven scale would skew a turned element.
    const Vec3 turned = rotation * Vec3((point - pivot) * scale, 0);
    return pivot + Vec2(turned.x, turned.y);
}

int CanvasRenderer::Draw() {
    const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                   static_cast<float>(Screen::height()), -1.0f, 1.0f);
    QuadBatch& batch = gpu.batch();
    batch.ResetDrawCalls();
    batch.Begin(gpu.quadShader(), pixels);
    Canvas::CollectActiveCanvases(canvasScratch);
    for (const Canvas* canvas : canvasScratch) {
        const float factor = canvas->scaleFactor();
        canvas->CollectGraphics(graphicScratch);
        for (const Graphic* graphic : graphicScratch) {
            const RectTransform* rect = graphic->rectTransform();
            if (!rect) continue;
            // The canvas factor is divided out of the scale here, and DrawText receives it
            // separately for the layout and the outline.
            const Vec2 scale = rect->ScreenScale() / factor;
            if (scale.x == 0 || scale.y == 0) continue;
            const Placement placement{rect->ScreenPivot(), scale, graphic->transform().rotation()};
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                DrawImage(*image, *rect, placement);
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                DrawText(*text, *rect, placement, factor);
            }
        }
    }
    // Polygons still waiting in the batch have to be drawn before the draw calls are counted.
    batch.Flush();
    return batch.drawCalls();
}

void CanvasRenderer::DrawImage(const Image& image, const RectTransform& rect,
                               const Placement& placement) {
    Rect area = Unscaled(rect.ScreenRect(), placement.pivot, placement.scale);
    const Sprite* sprite = image.sprite.Get();
    if (image.isPreserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        // Done before the fill is worked out, so the fill fractions refer to the fitted rectangle
        // and not to the empty space around it.
        area = FitAspect(area, *sprite);
    }
    const uint32_t texture = gpu.textures().TextureOf(sprite);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    Vec2 low(0, 0), high(1, 1);  // the shown part, as fractions of the area
    if (image.imageType == ImageType::Filled) {
        if (fill <= 0) return;
        if (image.fillMethod == FillMethod::Radial360) {
            // A full circle is the whole rectangle, so it goes on to the plain four corners below.
            if (fill < 1) return DrawRadial(image, area, texture, placement);
        } else {
            const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
            // Origin 1 fills from the right or the top, other values from the left or the bottom:
            // a fill of 0.25 shows 0.75 to 1, or 0 to 0.25. The texture coordinates use the same
            // fractions, so the sprite is cut off and not squeezed.
            if (image.fillOrigin == 1) {
                low[axis] = 1 - fill;
            } else {
                high[axis] = fill;
            }
        }
    }
    const Vec4 color = ToVec4(image.color);
    QuadVertex corners[4];
    const Vec2 fractions[4] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 f = fractions[i];
        const Vec2 point(area.x + f.x * area.width, area.y + f.y * area.height);
        // Texture rows run top first, so the top of the area is v = 0.
        corners[i] = {Vec3(placement.Apply(point), 0), Vec2(f.x, 1 - f.y), color};
    }
    gpu.batch().AddPolygon(texture, corners, 4);
}

// Draws the shown wedge as a fan around the centre whose rim follows the border of the area.
// Angles are measured in the square -1..1 and then stretched to the area, so a quarter fill ends
// at the middle of an edge whatever the area's proportions.
void CanvasRenderer::DrawRadial(const Image& image, const Rect& area, uint32_t texture,
                                const Placement& placement) {
    const float pi = std::numbers::pi_v<float>;
    const float origins[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    const float start = origins[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.isFillClockwise ? -1.0f : 1.0f;
    const float sweep = std::clamp(image.fillAmount, 0.0f, 1.0f) * 2 * pi;
    // The boundary points in sweep order: start, the corners passed, end.
    std::vector<float> angles{0};
    for (int k = 0; k < 4; ++k) {
        const float corner = pi / 4 + k * pi / 2;
        // How far the sweep travels from the start to this corner, within one turn. Adding 4 pi
        // keeps the value positive, since fmod keeps the sign of its input. Starting at the bottom
        // and going anticlockwise, the corner at pi / 4 lies 3 pi / 4 along.
        float along = std::fmod((corner - start) * direction + 4 * pi, 2 * pi);
        // The strict comparisons leave out a corner that would repeat the start or the end point.
        if (along > 0 && along < sweep) angles.push_back(along);
    }
    // The loop visits the corners anticlockwise from the top right, which need not be the order in
    // which the sweep passes them; unsorted, the fan would fold over itself.
    std::sort(angles.begin(), angles.end());
    angles.push_back(sweep);

    const Vec4 color = ToVec4(image.color);
    auto vertexAt = [&](Vec2 square) {
        const Vec2 f = square * 0.5f + 0.5f;
        const Vec2 point(area.x + f.x * area.width, area.y + f.y * area.height);
        return QuadVertex{Vec3(placement.Apply(point), 0), Vec2(f.x, 1 - f.y), color};
    };
    // The centre goes first because past half a turn the outline is no longer convex, and
    // triangles fanned from a rim point could cover the gap.
    std::vector<QuadVertex> fan{vertexAt(Vec2(0, 0))};
    for (float along : angles) fan.push_back(vertexAt(SquareEdge(start + direction * along)));
    gpu.batch().AddPolygon(texture, fan.data(), static_cast<int>(fan.size()));
}

void CanvasRenderer::DrawText(const Text& text, const RectTransform& rect,
                              const Placement& placement, float canvasFactor) {
    if (text.text.empty()) return;
    const Rect area = Unscaled(rect.ScreenRect(), placement.pivot, placement.scale);
    const TextLayoutCache::Laid laid = layouts.Layout(text, area, canvasFactor, gpu);
    if (!laid.font) return;
    const BakedFont* font = laid.font;
    const TextBlock& block = *laid.block;
    if (text.hasOutline()) {
        // Eight copies around each glyph, drawn first so the glyphs lie over them.
        const float width = text.outlineWidth * canvasFactor;
        const Vec4 outline = ToVec4(text.outlineColor);
        for (int k = 0; k < 8; ++k) {
            const float angle = k * std::numbers::pi_v<float> / 4;
            // Each copy is equally far out: a width of 3 gives (3, 0), then about (2.12, 2.12).
            const Vec2 offset = Vec2(std::cos(angle), std::sin(angle)) * width;
            DrawGlyphs(block, font->texture, placement, offset, outline);
        }
    }
    DrawGlyphs(block, font->texture, placement, Vec2(0, 0), ToVec4(text.color));
}

void CanvasRenderer::DrawGlyphs(const TextBlock& block, uint32_t texture,
                                const Placement& placement, Vec2 offset, const Vec4& color) {
    for (const GlyphQuad& g : block.quads) {
        // The offset is added before Apply, so an outline scales and turns together with its
        // glyphs.
        const Vec2 low = g.min + offset;
        const Vec2 high = g.max + offset;
        // Anticlockwise from the bottom left. The bottom corners take uvMax.y, because v grows
        // downwards in the texture.
        const QuadVertex corners[4] = {
            {Vec3(placement.Apply(low), 0), Vec2(g.uvMin.x, g.uvMax.y), color},
            {Vec3(placement.Apply(Vec2(high.x, low.y)), 0), g.uvMax, color},
            {Vec3(placement.Apply(high), 0), Vec2(g.uvMax.x, g.uvMin.y), color},
            {Vec3(placement.Apply(Vec2(low.x, high.y)), 0), g.uvMin, color},
        };
        gpu.batch().AddPolygon(texture, corners, 4);
    }
}

}  // namespace engine
