// The play button of the start window: releases the tools and switches to the game window.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class UIButtonPlay : public BaseGameEntity {
  public:
    // Starts the level and swaps the start window for the game window.
    void OnPlay();
};

}  // namespace game
