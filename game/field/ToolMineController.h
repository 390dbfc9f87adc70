// A mining tool: its kind and level, its model mount and its durability. Until play starts it
// rests in a tool slot; the fall and the contact rules build on these fields.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/ToolMineConfig.h"

namespace game {

class ToolMineController : public BaseGameEntity {
  public:
    const ToolMineConfig* toolMine = nullptr;   // kind and level; set in the tool's template
    engine::Ref<engine::Transform> modelMount;  // mount of the tool's model
    float health = 99999;                       // durability; set from toolMine when play starts
};

}  // namespace game
