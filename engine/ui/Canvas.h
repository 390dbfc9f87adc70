// The interface canvas: a screen-space overlay that draws the images and texts below it after the
// 3D scene. Canvases with a higher sortingOrder draw later (on top); equal orders draw in the order
// they were enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace engine {

class Graphic;

class Canvas final : public Component {
  public:
    int sortingOrder = 0;

    // Reference units to pixels: the CanvasScaler's factor on this object, else 1.
    float scaleFactor() const;
    // The whole screen, in pixels.
    Rect ScreenRect() const;
    // The enabled graphics below this canvas in drawing order (hierarchy order, parent before
    // children), leaving out those that belong to a nested canvas.
    std::vector<Graphic*> Graphics() const;
    // The same into `out` (emptied first), whose room is kept by a caller that draws each frame.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // The active, enabled canvases in drawing order (bottom first). Nested canvases are included.
    static std::vector<Canvas*> ActiveCanvases();
    static void CollectActiveCanvases(std::vector<Canvas*>& out);

    ~Canvas() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t enableOrder = 0;
};

}  // namespace engine
