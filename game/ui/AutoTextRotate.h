// Turns a label placed in the game world to the rotation of the level's camera every frame, so it
// always faces the player.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class AutoTextRotate : public BaseGameEntity {
  protected:
    void Update() override;
};

}  // namespace game
