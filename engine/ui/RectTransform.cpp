/*
 * Works out an element's screen rectangle, pivot point and scale from the anchors on every query,
 * with nothing cached. ComputeLayout takes the surrounding rectangle from ParentLayout, which
 * calls ComputeLayout on the nearest RectTransform above, so the recursion climbs until a canvas
 * or the whole screen ends it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Rect WholeScreen() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Rect RectTransform::ScreenRect() const {
    return ComputeLayout().rect;
}

Vec2 RectTransform::ScreenPivot() const {
    return ComputeLayout().pivotPoint;
}

Vec2 RectTransform::ScreenScale() const {
    return ComputeLayout().scale;
}

RectTransform::Layout RectTransform::ParentLayout(const Transform& self) {
    for (const Transform* t = self.parent(); t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        // An object with both components gives the canvas's layout either way, because
        // ComputeLayout looks for a Canvas first.
        if (const auto* rect = object.GetComponent<RectTransform>()) return rect->ComputeLayout();
        if (const auto* canvas = object.GetComponent<Canvas>()) {
            const Rect screen = canvas->ScreenRect();
            const float factor = canvas->scaleFactor();
            return {screen, screen.center(), Vec2(factor)};
        }
    }
    const Rect screen = WholeScreen();
    return {screen, screen.center(), Vec2(1)};
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    if (const auto* own = GetComponent<Canvas>()) {
        const Rect screen = own->ScreenRect();
        return {screen, screen.center(), Vec2(own->scaleFactor())};
    }
    const Layout parent = ParentLayout(transform());
    const Vec2 origin = parent.rect.min();
    const Vec2 extent(parent.rect.width, parent.rect.height);
    // In a parent of 800 x 600 at (0, 0) with scale 2, the default anchors, pivot and size and an
    // anchoredPosition of (10, 0) put both anchors at (400, 300), the pivot at (420, 300), the
    // size at 200 x 200 and the corner at (320, 200).
    const Vec2 lowAnchor = origin + anchorMin * extent;
    const Vec2 highAnchor = origin + anchorMax * extent;
    const Vec2 pivotPoint =
        lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition * parent.scale;
    const Vec3& localScale = transform().localScale();
    // Dropping the sign makes a mirroring scale of -1 give the same rectangle as 1.
    const Vec2 ownScale(std::abs(localScale.x), std::abs(localScale.y));
    const Vec2 size = (highAnchor - lowAnchor + sizeDelta * parent.scale) * ownScale;
    const Vec2 corner = pivotPoint - size * pivot;
    return {{corner.x, corner.y, size.x, size.y}, pivotPoint, parent.scale * ownScale};
}

}  // namespace engine
