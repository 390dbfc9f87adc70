/*
 * Begin chooses between drawing straight to the surface and drawing into a target, and Present
 * reads that choice back from whether areaTarget is set. Both use currentArea, so Present belongs
 * after the Begin of the same frame.
 */
#include "engine/platform/FramePresenter.h"

#include "engine/core/Screen.h"
#include "engine/render/Gl.h"

namespace engine {

FramePresenter::FramePresenter(float maxAspect, std::function<void()> bindSurface)
    : maxAspect(maxAspect), bindSurface(std::move(bindSurface)) {}

bool FramePresenter::Begin(PixelSize surface) {
    surfaceSize = surface;
    currentArea = ViewArea::Fit(surface, maxAspect);
    Screen::SetSize(currentArea.width, currentArea.height);
    if (currentArea.IsWhole(surface)) {
        areaTarget.reset();
        bindSurface();
        return true;
    }
    // A new target only when the area changes size, as a window being resized makes it do.
    if (!areaTarget || areaTarget->width() != currentArea.width ||
        areaTarget->height() != currentArea.height) {
        areaTarget = std::make_unique<OffscreenTarget>(currentArea.width, currentArea.height);
    }
    if (!areaTarget->isComplete()) {
        areaTarget.reset();
        return false;
    }
    areaTarget->Bind();
    return true;
}

void FramePresenter::Present() {
    if (!areaTarget) return;
    bindSurface();
    // The scissor test also limits glClear and the blit, so a rectangle left on by the frame would
    // cut both the bars and the copy.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    areaTarget->BindForReading();
    const ViewArea& a = currentArea;
    // Both rectangles have the same size, so pixels are copied one to one.
    glBlitFramebuffer(0, 0, a.width, a.height, a.x, a.y, a.x + a.width, a.y + a.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bindSurface();
}

}  // namespace engine
