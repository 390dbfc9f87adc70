/*
 * Keeps the canvas scaler's weight fitted to the screen by comparing its size each frame with the
 * one last used.
 */
#include "game/ui/UICanvasRescaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

float UICanvasRescaller::MatchWeight(int screenWidth, int screenHeight) {
    // Without the casts the integer division would drop the fraction: 1080 by 1920 gives 0.5625
    // and weight 0.
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    return aspect <= PortraitAspect ? 0.0f : 1.0f;
}

void UICanvasRescaller::Rescale() {
    // Kept even when there is no scaler, so Update does not call again until the size changes.
    rescaledWidth = engine::Screen::width();
    rescaledHeight = engine::Screen::height();
    if (auto* scaler = GetComponent<engine::CanvasScaler>()) {
        scaler->matchWidthOrHeight = MatchWeight(rescaledWidth, rescaledHeight);
    }
}

void UICanvasRescaller::Update() {
    if (engine::Screen::width() != rescaledWidth || engine::Screen::height() != rescaledHeight) {
        Rescale();
    }
}

}  // namespace game
