// Stand-in for a post-processing stack: a layer component on the camera's object and volume
// components in the scene. While an enabled layer and an enabled volume are both active, the
// renderer draws its screen effect (a vignette); disabling either switches it off.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class PostProcessLayer : public Component {
  public:
    // True while some active, enabled layer and some active, enabled volume exist.
    static bool IsEffectOn();
    // Passes IsEffectOn to the renderer, leaving out `leaving` (a component being disabled).
    static void Refresh(const Component* leaving = nullptr);

  protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override { Refresh(this); }
};

}  // namespace engine
