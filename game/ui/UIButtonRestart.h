// The restart button of the failed window.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class UIButtonRestart : public BaseGameEntity {
  public:
    // Reports the restart and loads this level's scene again.
    void OnRestartLevel();
};

}  // namespace game
