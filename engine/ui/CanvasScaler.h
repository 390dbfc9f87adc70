// Scales a canvas with the screen: interface sizes are authored for a reference resolution, and
// the scale factor blends the width ratio and the height ratio of the screen to it on a log scale,
// so that matchWidthOrHeight 0 keeps the reference width, 1 the reference height.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    // 0: follow the width, 1: follow the height; clamped to 0..1 when used.
    float matchWidthOrHeight = 0;

    // The scale factor for the current screen.
    float scaleFactor() const;
    // The scale factor for a screen of `screenSize` pixels.
    static float ScaleFactor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
};

}  // namespace engine
