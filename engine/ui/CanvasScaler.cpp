#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine {

float CanvasScaler::ScaleFactor(Vec2 screenSize, Vec2 referenceResolution,
                                float matchWidthOrHeight) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // Blending the logarithms means a screen twice as wide and half as tall as the reference
    // gives a factor of 1 at a weight of one half, as it should.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float weight = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * weight);
}

float CanvasScaler::scaleFactor() const {
    return ScaleFactor(Vec2(Screen::width(), Screen::height()), referenceResolution,
                       matchWidthOrHeight);
}

}  // namespace engine
