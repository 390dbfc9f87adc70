#include "game/ui/UILevelProgress.h"

#include <cstdint>
#include <string>

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/LevelController.h"

namespace game {

namespace {
void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void UILevelProgress::OnEnable() {
    BaseGameEntity::OnEnable();
    UpdateLevelProgress();
}

void UILevelProgress::UpdateLevelProgress() {
    if (!CheckSceneComplete()) return;
    const int64_t level = Level->currentLevel;
    // The first level starts the row, so the stop before it is left empty.
    SetText(TextProgressA.Get(), level == 1 ? std::string() : engine::FormatInt(level - 1));
    SetText(TextProgressB.Get(), engine::FormatInt(level));
    SetText(TextProgressC.Get(), engine::FormatInt(level + 1));
    SetText(TextProgressD.Get(), engine::FormatInt(level + 2));
}

}  // namespace game
