// A purchase button of the start window. What it sells is not decided yet: it has its labels and
// picture, and pressing or refreshing it changes nothing.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIButtonBye : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Image> image;

    // Does nothing until the button has something to sell.
    void OnByeUpgrade() {}
    // Does nothing: the labels keep what the scene gives them.
    void RefreshButton() {}
};

}  // namespace game
