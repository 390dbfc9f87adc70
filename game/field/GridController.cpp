/*
 * Prepares the level's grid and answers for its slots during play. Start gathers the tool slots
 * and, when none are listed, the finish decorations. GenerateRandomCells swaps placeholder blocks
 * for drawn kinds, provided the objects this could build stay within a bound. GetCellsToolFree and
 * DestroyAllToolsMine both walk the slot list, so they depend on Start having built it.
 */
#include "game/field/GridController.h"

#include <algorithm>

#include "engine/content/ContentLimits.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/LevelController.h"
#include "game/field/CellController.h"
#include "game/field/FinishRow.h"

namespace game {

void GridController::Start() {
    listCellToolMines.clear();
    for (CellToolMineController* slot :
         gameObject().GetComponentsInChildren<CellToolMineController>()) {
        listCellToolMines.emplace_back(slot);
    }
    // A level that lists no decorations shows those its field lays out under the finish row.
    if (finishShowObject.empty()) {
        for (engine::GameObject* decoration : FinishRow::Decorations(gameObject())) {
            finishShowObject.emplace_back(decoration);
        }
    }
}

void GridController::GenerateRandomCells() {
    if (!CheckSceneComplete()) return;
    const std::vector<const CellConfig*>& kinds = Level->generateCells;
    // Fixed before any replacement, so the new blocks are not visited.
    const std::vector<CellController*> blocks =
        gameObject().GetComponentsInChildren<CellController>();
    // Checked before the first swap, so an oversized level keeps all its placeholders rather than
    // a part of them.
    if (!IsWithinObjectBound(blocks, kinds)) return;
    for (CellController* block : blocks) {
        if (!block->IsPlaceholder()) continue;
        // Reached only when a placeholder exists, so a level without any may leave its list empty
        // and log nothing.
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

// Takes the worst case, every placeholder drawing the largest kind: 200 placeholders with kinds of
// 3 and 5 nodes count as 1000 objects. An empty list of kinds gives 0 and passes.
bool GridController::IsWithinObjectBound(const std::vector<CellController*>& blocks,
                                         const std::vector<const CellConfig*>& kinds) const {
    size_t largest = 0;
    for (const CellConfig* kind : kinds) {
        if (kind && kind->template_) largest = std::max(largest, kind->template_->nodes().size());
    }
    const size_t placeholders = static_cast<size_t>(std::count_if(
        blocks.begin(), blocks.end(), [](const CellController* b) { return b->IsPlaceholder(); }));
    const size_t objects = placeholders * largest;
    if (objects <= engine::ContentLimits::MaxObjects) return true;
    engine::Log::Error(gameObject().name() + ": " + std::to_string(placeholders) +
                       " placeholder blocks of kinds of up to " + std::to_string(largest) +
                       " objects would build " + std::to_string(objects) +
                       " objects, more than the " +
                       std::to_string(engine::ContentLimits::MaxObjects) +
                       " one level may build; the placeholders stay");
    return false;
}

// The new block takes the placeholder's position and parent but not its rotation. Destruction
// waits for the end of the frame, so the pointers in the caller's list stay valid while it loops.
void GridController::ReplacePlaceholder(engine::GameObject& placeholder, const CellConfig& kind) {
    ++builtBlocks;
    engine::Transform& place = placeholder.transform();
    engine::Instantiate(kind.template_, place.position(), engine::IdentityQuat(), place.parent());
    engine::Engine::Get().Destroy(&placeholder);
}

// A tool that is only switched off still fills its slot, so DestroyAllToolsMine does not make
// slots free.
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

// A reference may be empty, for instance once its object was destroyed, and is then passed over.
void GridController::ShowFinishObject() {
    for (const engine::Ref<engine::GameObject>& decoration : finishShowObject) {
        if (decoration) decoration->SetActive(true);
    }
}

}  // namespace game
