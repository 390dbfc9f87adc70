// The finish row of a level's field: the lowest objects carrying a FinishController, and the
// decorations laid out in the field below it.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class FinishRow {
  public:
    // The world height of the lowest finish block under `root`, inactive ones included; none
    // when there is no finish block.
    static std::optional<float> LowestY(const engine::GameObject& root);
    // The objects of the field (the finish blocks' parent) whose place lies below its lowest
    // finish block, in hierarchy order: the decorations shown at the finish.
    static std::vector<engine::GameObject*> Decorations(const engine::GameObject& root);
};

}  // namespace game
