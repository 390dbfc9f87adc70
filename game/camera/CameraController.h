// The camera of a level scene: fits the view to the screen, applies fog and sky, and shakes and
// moves the view on request.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace game {

class CameraController : public BaseGameEntity {
  public:
    // The camera controller of the current scene; set when it is created.
    static inline engine::Ref<CameraController> Instance;

  protected:
    void Awake() override { Instance = this; }
};

}  // namespace game
