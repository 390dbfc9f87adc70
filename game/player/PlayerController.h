// The player of a level scene: the avatar that follows the deepest point the tools reach, the
// drag and merge of tools, and the flag that tells the tools whether the level is in play.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace game {

class PlayerController : public BaseGameEntity {
  public:
    // The player controller of the current scene; set when it is created.
    static inline engine::Ref<PlayerController> Instance;

    bool isActive = false;  // the level is in play

  protected:
    void Awake() override { Instance = this; }
};

}  // namespace game
