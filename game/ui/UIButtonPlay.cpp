#include "game/ui/UIButtonPlay.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/core/LevelController.h"
#include "game/field/GridController.h"
#include "game/ui/UIManager.h"

namespace game {

bool UIButtonPlay::HasToolToPlay(const LevelController& level) {
    if (!level.grid) return false;
    const auto& slots = level.grid->listCellToolMines;
    return std::any_of(slots.begin(), slots.end(), [](const auto& slot) {
        return slot && slot->GetCurrentToolMine() != nullptr;
    });
}

void UIButtonPlay::OnPlay() {
    if (!CheckSceneComplete()) return;
    // A level started with nothing to drop would only be lost at its first check.
    if (!HasToolToPlay(*Level)) return;
    Level->OnLevelStart();
    UI->OnShowUIWindowGame(true);
    UI->OnShowUIWindowStart(false);
}

engine::Button* UIButtonPlay::OwnButton() {
    if (!keptButton) keptButton = GetComponent<engine::Button>();
    return keptButton.Get();
}

void UIButtonPlay::Update() {
    engine::Button* button = OwnButton();
    // Read without the binding, which reports a missing controller at the press, not every frame.
    const LevelController* level = LevelController::Instance.Get();
    if (button && level) button->isInteractable = HasToolToPlay(*level);
}

}  // namespace game
