// The window manager of a level scene: shows and hides the start, game, result and tool-unlock
// windows as the level runs.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace game {

class UIManager : public BaseGameEntity {
  public:
    // The window manager of the current scene; set when it is created.
    static inline engine::Ref<UIManager> Instance;

  protected:
    void Awake() override { Instance = this; }
};

}  // namespace game
