// Chooses how the interface canvas on this object scales: by the screen's width on portrait
// screens of 9:16 or taller, by its height on wider ones. It chooses again whenever the screen
// changes size, so the interface follows a window that is resized.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UICanvasRescaller : public engine::Component {
  public:
    static constexpr float PortraitAspect = 0.5625f;  // 9:16, width over height

    // A window resized while the game is paused gets its interface fitted at once.
    UICanvasRescaller() { SetRunsWhilePaused(true); }

    // The canvas scaler's width-or-height weight for a screen of this size: 0 (width) up to
    // 9:16, 1 (height) beyond.
    static float MatchWeight(int screenWidth, int screenHeight);
    // Sets the weight of the canvas scaler on this object for the current screen.
    void Rescale();

  protected:
    void OnEnable() override { Rescale(); }
    void Start() override { Rescale(); }
    void Update() override;

  private:
    int rescaledWidth = 0;
    int rescaledHeight = 0;
};

}  // namespace game
