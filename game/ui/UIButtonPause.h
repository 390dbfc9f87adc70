// The pause button of the game window: opens the scene's pause panel.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class UIButtonPause : public BaseGameEntity {
  public:
    // Pauses the game through the scene's pause panel; reported when the scene has none.
    void OnPause();
};

}  // namespace game
