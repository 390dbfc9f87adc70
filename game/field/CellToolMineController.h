// A tool slot above the field: holds at most one mining tool under its mount, and tells whether a
// merge is currently moving tools into it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/field/ToolMineController.h"

namespace game {

class CellToolMineController final : public engine::Component {
  public:
    engine::Ref<engine::Transform> mountModel;  // parent of the held tool's object
    engine::Ref<ToolMineController> currentToolMine;
    bool isMergeActive = false;  // a merge is moving tools into this slot

    // Puts the tool under the mount at the slot's position; none empties the slot and leaves the
    // old tool where it is.
    void SetCurrentToolMine(ToolMineController* tmc);
    // The held tool; empty once it was destroyed, still there when it is only deactivated.
    ToolMineController* GetCurrentToolMine() const { return currentToolMine.Get(); }
    // Destroys the held tool's object (at the end of the frame) and empties the slot.
    void DestroyTool();

  protected:
    void Start() override;
};

}  // namespace game
