// Puts frames on a surface (a window's framebuffer or an offscreen target) in the surface's view
// area: the Screen takes the area's size, and when the area is narrower than the surface the frame
// is drawn into a target of its own and copied into the surface's centre, with black bars beside
// it. Needs a current GL context for its whole life.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/OffscreenTarget.h"
#include "engine/platform/ViewArea.h"
#include "engine/platform/Window.h"

namespace engine {

class FramePresenter {
  public:
    // `maxAspect`: the widest shape (width over height) the game is drawn at; 0 or less: any.
    // `bindSurface` makes the surface the target of the draws that follow.
    FramePresenter(float maxAspect, std::function<void()> bindSurface);

    // Before a frame: fits the area to a surface of `surface` pixels, sets the Screen to its size
    // and binds where the frame is to be drawn. False when the GPU cannot make the area's target.
    bool Begin(PixelSize surface);
    // After a frame: with bars, copies the frame into the area of the surface and blacks the rest,
    // leaving the surface bound. Without bars the frame is on the surface already.
    void Present();
    const ViewArea& area() const { return currentArea; }
    // True while frames go through a target of their own (the area is narrower than the surface).
    bool hasBars() const { return areaTarget != nullptr; }

  private:
    float maxAspect;
    std::function<void()> bindSurface;
    PixelSize surfaceSize;
    ViewArea currentArea;
    std::unique_ptr<OffscreenTarget> areaTarget;
};

}  // namespace engine
