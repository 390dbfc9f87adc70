#include "game/ui/UIProgressLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelController.h"
#include "game/field/CellController.h"
#include "game/field/GridController.h"
#include "game/field/ItemController.h"

namespace game {

void UIProgressLine::OnEnable() {
    BaseGameEntity::OnEnable();
    StartRoutine(LevelTimer(UpdateSeconds));
}

engine::Routine UIProgressLine::LevelTimer(float timeInSec) {
    isActive = true;
    while (isActive) {
        // A failed binding is logged by the check and tried again at the next round.
        if (CheckSceneComplete()) UpdateProgressLine();
        co_await engine::WaitForSeconds(timeInSec);
    }
}

UIProgressLine::UIProgressLine() {
    listedCells.reserve(ReservedCells);
    listedItems.reserve(ReservedItems);
}

void UIProgressLine::ListCellsAndItems(const GridController& grid) const {
    if (listedGrid.Get() == &grid && listedVersion == grid.fieldVersion()) return;
    listedGrid = const_cast<GridController*>(&grid);
    listedVersion = grid.fieldVersion();
    const engine::GameObject& root = grid.gameObject();
    listedCells.clear();
    root.ForEachComponentInChildren<CellController>(
        true, [this](CellController& cell) { listedCells.emplace_back(&cell); });
    listedItems.clear();
    root.ForEachComponentInChildren<ItemController>(
        true, [this](ItemController& item) { listedItems.emplace_back(&item); });
}

namespace {
// Still a part of the grid in play: active, not being destroyed, not taken out from under it.
bool IsInGrid(const engine::Component& part, const engine::Transform& grid) {
    return part.gameObject().activeInHierarchy() && !part.isDestroyPending() &&
           part.transform().IsChildOf(grid);
}
}  // namespace

int UIProgressLine::CountCellsAndItems() const {
    if (!Level || !Level->grid) return 0;
    const GridController& grid = *Level->grid;
    ListCellsAndItems(grid);
    const engine::Transform& root = grid.transform();
    int count = 0;
    for (const engine::Ref<CellController>& cell : listedCells) {
        if (cell && IsInGrid(*cell, root) && !cell->IsPlaceholder()) ++count;
    }
    for (const engine::Ref<ItemController>& item : listedItems) {
        if (item && IsInGrid(*item, root) && !item->gameObject().CompareTag(FinishChestTag)) {
            ++count;
        }
    }
    return count;
}

void UIProgressLine::UpdateProgressLine() {
    if (!CheckSceneComplete()) return;
    if (textLevel) textLevel->text = engine::FormatInt(Level->currentLevel);
    if (maxCellAndItems == 0) maxCellAndItems = static_cast<float>(CountCellsAndItems());
    // A field with nothing to count has no share to show: the bar stays where it is.
    if (maxCellAndItems == 0 || !progressFill) return;
    const float remaining = static_cast<float>(CountCellsAndItems());
    engine::Image& fill = *progressFill;
    // Earlier tweens are left running; the one started last decides what is shown.
    engine::Tweens::Float(
        fill, [&fill] { return fill.fillAmount; },
        [&fill](float value) { fill.fillAmount = value; }, 1 - remaining / maxCellAndItems,
        FillSeconds);
}

}  // namespace game
