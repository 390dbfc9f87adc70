// The next-level button of the win window.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class UIButtonNextLevel : public BaseGameEntity {
  public:
    // Loads the next level scene.
    void NextLevel();
};

}  // namespace game
