// The layout rectangle of an interface element, relative to its parent's rectangle: anchors (as
// fractions of the parent), a pivot (as a fraction of itself), a size beyond the anchors and the
// pivot's offset from the anchors, in reference units that the canvas's scale factor turns into
// pixels. The object's local scale scales the rectangle about its pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // The element's rectangle on the screen in pixels (origin bottom-left), scale included. The
    // canvas's own rectangle is the whole screen; without a canvas above, the scale factor is 1.
    Rect ScreenRect() const;
    // The pivot's point on the screen, in pixels.
    Vec2 ScreenPivot() const;
    // Pixels per reference unit for this element: the canvas's factor times the local scales of
    // this element and the elements above it.
    Vec2 ScreenScale() const;
    // The nearest canvas on this object or above it; null outside any canvas.
    Canvas* canvas() const;

  private:
    struct Layout {
        Rect rect;
        Vec2 pivotPoint;
        Vec2 scale;  // reference units to pixels for this element's children
    };
    Layout ComputeLayout() const;
    static Layout ParentLayout(const Transform& self);
};

}  // namespace engine
