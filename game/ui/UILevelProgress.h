// The row of level stops on the start window: the previous level, the current one and the next
// two, filled each time the row is shown. Numbers outside the game's levels are left empty.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UILevelProgress : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> TextProgressA;
    engine::Ref<engine::Text> TextProgressB;
    engine::Ref<engine::Text> TextProgressC;
    engine::Ref<engine::Text> TextProgressD;

    // Writes the four level numbers around the current level; there is no stop before the
    // first level or after the last.
    void UpdateLevelProgress();

  protected:
    void OnEnable() override;

  private:
    // The number of the last level, as the next-level rule counts them.
    int LastLevel() const;
};

}  // namespace game
