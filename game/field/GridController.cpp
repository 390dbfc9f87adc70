#include "game/field/GridController.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/LevelController.h"
#include "game/field/CellController.h"

namespace game {

void GridController::Start() {
    listCellToolMines.clear();
    for (CellToolMineController* slot :
         gameObject().GetComponentsInChildren<CellToolMineController>()) {
        listCellToolMines.emplace_back(slot);
    }
}

void GridController::GenerateRandomCells() {
    if (!CheckSceneComplete()) return;
    const std::vector<const CellConfig*>& kinds = Level->generateCells;
    // Fixed before any replacement, so the new blocks are not visited.
    const std::vector<CellController*> blocks =
        gameObject().GetComponentsInChildren<CellController>();
    for (CellController* block : blocks) {
        if (!block->IsPlaceholder()) continue;
        if (kinds.empty()) {
            // Nothing to draw from: the placeholders stay, and the level designer hears why.
            engine::Log::Error(gameObject().name() +
                               ": the level lists no block kinds for its placeholder blocks");
            return;
        }
        const int index = engine::Engine::Get().random().Range(0, static_cast<int>(kinds.size()));
        ReplacePlaceholder(block->gameObject(), *kinds[index]);
    }
}

void GridController::ReplacePlaceholder(engine::GameObject& placeholder, const CellConfig& kind) {
    engine::Transform& place = placeholder.transform();
    engine::Instantiate(kind.template_, place.position(), engine::IdentityQuat(), place.parent());
    engine::Engine::Get().Destroy(&placeholder);
}

std::vector<CellToolMineController*> GridController::GetCellsToolFree() const {
    std::vector<CellToolMineController*> free;
    for (const engine::Ref<CellToolMineController>& slot : listCellToolMines) {
        if (slot && !slot->GetCurrentToolMine()) free.push_back(slot.Get());
    }
    return free;
}

void GridController::DestroyAllToolsMine() {
    for (const engine::Ref<CellToolMineController>& slot : listCellToolMines) {
        if (!slot) continue;
        if (ToolMineController* tool = slot->GetCurrentToolMine())
            tool->gameObject().SetActive(false);
    }
}

void GridController::ShowFinishObject() {
    for (const engine::Ref<engine::GameObject>& decoration : finishShowObject) {
        if (decoration) decoration->SetActive(true);
    }
}

}  // namespace game
