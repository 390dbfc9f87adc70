#include "game/ui/UILevelProgress.h"

#include <cstdint>
#include <string>

#include "engine/core/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/DataBase.h"
#include "game/data/LoadingConfig.h"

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

int UILevelProgress::LastLevel() const {
    const game::GameData* session = GM ? GM->GameData : nullptr;
    const DataBase* dataBase = session ? session->DataBase : nullptr;
    // Without the configuration the next-level rule falls back to the same defaults.
    const LoadingConfig defaults;
    return dataBase && dataBase->LoadingData ? dataBase->LoadingData->MaxLevels
                                             : defaults.MaxLevels;
}

void UILevelProgress::UpdateLevelProgress() {
    if (!CheckSceneComplete()) return;
    const int64_t level = Level->currentLevel;
    const int64_t lastLevel = LastLevel();
    // The row starts at the first level and ends at the last (after it play wraps to level 1),
    // so a stop outside them is left empty.
    const auto stop = [&](int64_t number) {
        return number < 1 || number > lastLevel ? std::string() : engine::FormatInt(number);
    };
    SetText(TextProgressA.Get(), stop(level - 1));
    SetText(TextProgressB.Get(), engine::FormatInt(level));
    SetText(TextProgressC.Get(), stop(level + 1));
    SetText(TextProgressD.Get(), stop(level + 2));
}

}  // namespace game
