// The base of the interface's visible elements (images and texts): a colour and whether the
// pointer ray cast sees it. The element's rectangle comes from the RectTransform on its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    // Pointer ray casts hit this element only when set.
    bool isRaycastTarget = true;

    // The RectTransform of this object, or null when it has none.
    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it; null outside any canvas.
    Canvas* canvas() const;

    ~Graphic() override;

  protected:
    // Keep the ray casts' index of graphics up to date.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
