// A breakable block of the field: its kind (none for a placeholder that the grid replaces at level
// start), its crack-stage objects and its current health.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/CellConfig.h"

namespace game {

class CellController : public BaseGameEntity {
  public:
    const CellConfig* cell = nullptr;  // the block's kind; none marks a placeholder
    engine::Ref<engine::Transform> modelMount;
    std::vector<engine::Ref<engine::GameObject>> crash;    // crack stages 0 to 5
    std::vector<engine::Ref<engine::GameObject>> crashUp;  // a second set, same stages
    float health = 100;
    bool isTakeMoney = true;  // breaking it pays and shows coins; once cleared, stays cleared

    bool IsPlaceholder() const { return cell == nullptr; }

  protected:
    void Awake() override;
};

}  // namespace game
