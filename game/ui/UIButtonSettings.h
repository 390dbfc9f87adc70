// The start window's gear: opens the settings panel.
#pragma once

#include "game/core/BaseGameEntity.h"

namespace game {

class UIButtonSettings : public BaseGameEntity {
  public:
    void OnOpenSettings();
};

}  // namespace game
