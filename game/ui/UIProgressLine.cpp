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

int UIProgressLine::CountCellsAndItems() const {
    if (!Level || !Level->grid) return 0;
    const engine::GameObject& grid = Level->grid->gameObject();
    int count = 0;
    // Only active objects are walked: a broken block or a finished item is switched off.
    grid.ForEachComponentInChildren<CellController>(false, [&count](const CellController& cell) {
        if (!cell.IsPlaceholder()) ++count;
    });
    grid.ForEachComponentInChildren<ItemController>(false, [&count](const ItemController& item) {
        if (!item.gameObject().CompareTag(FinishChestTag)) ++count;
    });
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
