// Shows the level purse while the level is played, as "+N" beside the player's coins, so the
// player sees the coins collected so far grow with every block and chest. The purse announces no
// change, so the text is compared each frame and rewritten only when the amount moved.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UILevelPurse : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextPurse;

    // "+N" for a purse above 0, nothing for an empty one.
    static std::string PurseText(float purse);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Show(float purse);

    float shown = -1;  // the amount the text shows; -1 before the first
};

}  // namespace game
