#include "game/field/CellToolMineController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void CellToolMineController::Start() {
    // A tool the scene placed under the mount belongs to this slot from the start.
    if (!mountModel || mountModel->childCount() == 0) return;
    SetCurrentToolMine(mountModel->GetChild(0)->gameObject().GetComponent<ToolMineController>());
}

void CellToolMineController::SetCurrentToolMine(ToolMineController* tmc) {
    if (tmc) {
        engine::Transform& tool = tmc->transform();
        tool.SetParent(mountModel.Get(), true);
        // The slot's own position, not the mount's: the mount may sit offset inside the slot.
        tool.SetPosition(transform().position());
    }
    currentToolMine = tmc;
}

void CellToolMineController::DestroyTool() {
    if (ToolMineController* tool = currentToolMine.Get()) {
        engine::Engine::Get().Destroy(&tool->gameObject());
    }
    currentToolMine = nullptr;
}

}  // namespace game
