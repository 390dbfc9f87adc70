// The debug window: a diagnostic text that the player's timing probe writes. Whether it shows is
// set in the scene; nothing opens or closes it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class UIWindowDebug : public engine::Component {
  public:
    engine::Ref<engine::Text> DebugText;
};

}  // namespace game
