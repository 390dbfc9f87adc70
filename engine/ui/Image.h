// An interface image: a sprite (or a plain rectangle without one) tinted by the colour, stretched
// over the element's rectangle. A filled image shows only the fillAmount part of itself.
#pragma once

#include "engine/content/SpriteRef.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    SpriteRef sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0..1: the part shown when imageType is Filled.
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
    // 3 left.
    int fillOrigin = 0;
    bool isFillClockwise = true;
    // Keeps the sprite's proportions inside the rectangle.
    bool isPreserveAspect = false;
};

}  // namespace engine
