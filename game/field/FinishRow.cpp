/*
 * Finds the lowest finish block under a root and, from its parent's direct children, those that
 * lie more than half a cell beneath it.
 */
#include "game/field/FinishRow.h"

#include "engine/core/Transform.h"
#include "game/field/FinishController.h"

namespace game {

namespace {
// Half a cell: an object this far below the finish blocks' centres is in a row of its own.
constexpr float HalfCell = 0.5f;

// Inactive blocks count too, and of several at the same height the first in the search order is
// kept.
const FinishController* Lowest(const engine::GameObject& root) {
    const FinishController* lowest = nullptr;
    for (const FinishController* finish : root.GetComponentsInChildren<FinishController>(true)) {
        if (!lowest || finish->transform().position().y < lowest->transform().position().y) {
            lowest = finish;
        }
    }
    return lowest;
}
}  // namespace

std::optional<float> FinishRow::LowestY(const engine::GameObject& root) {
    const FinishController* lowest = Lowest(root);
    if (!lowest) return std::nullopt;
    return lowest->transform().position().y;
}

std::vector<engine::GameObject*> FinishRow::Decorations(const engine::GameObject& root) {
    std::vector<engine::GameObject*> found;
    const FinishController* lowest = Lowest(root);
    const engine::Transform* field = lowest ? lowest->transform().parent() : nullptr;
    if (!field) return found;
    // With the lowest finish at -10 the limit is -10.5: a child at -11 is taken, one at exactly
    // -10.5 is not.
    const float below = lowest->transform().position().y - HalfCell;
    for (engine::Transform* cell : field->children()) {
        if (cell->position().y < below) found.push_back(&cell->gameObject());
    }
    return found;
}

}  // namespace game
