#include "game/ui/UIButtonSpawnToolMine.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/SoundBank.h"
#include "game/field/CellToolMineController.h"
#include "game/field/GridController.h"
#include "game/field/ToolMineController.h"

namespace game {

int64_t UIButtonSpawnToolMine::ToolsFor(float coins, int price) {
    if (price == 0) return 0;
    // Wider than both ints, so that even the lowest count divided by -1 is held.
    return static_cast<int64_t>(PlayerData::TruncateToInt(coins)) / price;
}

void UIButtonSpawnToolMine::ShowToolIcon(engine::Image& icon, const ToolMineConfig& tool) {
    icon.sprite = tool.sprite;
    // Flipped top to bottom, or left to right, as the tool's sprite asks.
    const engine::Vec3 angles =
        tool.isRotateSptite ? engine::Vec3{180, 0, 0} : engine::Vec3{0, 180, 0};
    icon.transform().SetRotation(engine::QuatFromEuler(angles));
}

float UIButtonSpawnToolMine::Coins() const {
    return GM->GameData ? GM->GameData->PlayerData.GetCoins() : 0;
}

void UIButtonSpawnToolMine::RefreshButton() {
    if (!CheckSceneComplete() || !GM->GameData) return;
    if (isFirstCost) {
        maxCost = Coins();
        isFirstCost = false;
    }
    const ToolMineConfig* tool = Level->GetTollMine(1);
    if (tool && iconTool) ShowToolIcon(*iconTool, *tool);
    const int price = Level->costTool;
    if (TextCost) TextCost->text = engine::FormatInt(price);
    if (TextLimit) {
        TextLimit->text = engine::FormatInt(ToolsFor(Coins(), price)) + "/" +
                          engine::FormatInt(ToolsFor(maxCost, price));
    }
}

void UIButtonSpawnToolMine::OnSpawnToolMine() {
    if (!CheckSceneComplete() || !GM->GameData) return;
    PlayerData& player = GM->GameData->PlayerData;
    const int price = Level->costTool;
    if (player.GetCoins() < static_cast<float>(price) || !Level->grid) return;
    const std::vector<CellToolMineController*> free = Level->grid->GetCellsToolFree();
    if (free.empty()) return;
    const int index = engine::Engine::Get().random().Range(0, static_cast<int>(free.size()));
    CellToolMineController& slot = *free[index];
    // A family without a level-1 tool sells nothing, and takes nothing for it.
    ToolMineController* tool = Level->SpawnNewToolMine();
    if (!tool) return;
    tool->transform().SetParent(&slot.transform(), true);
    tool->transform().SetPosition(slot.transform().position());
    slot.SetCurrentToolMine(tool);
    player.ModifyCoins(-static_cast<float>(price));
    Level->returnCoins += static_cast<float>(price);
    // Held from the first purchase, not only from play: tools left before play (a restart, the
    // level reloaded, the program closed) take no coins with them.
    player.HoldRefund(Level->returnCoins);
    SoundBank::PlayWithPulse(SoundBank::Purchase);
    RefreshButton();
}

engine::Button* UIButtonSpawnToolMine::OwnButton() {
    if (!keptButton) keptButton = GetComponent<engine::Button>();
    return keptButton.Get();
}

void UIButtonSpawnToolMine::Update() {
    engine::Button* button = OwnButton();
    // Only once a refresh has bound the scene: a missing controller is reported there, not here
    // every frame.
    if (!button || !GM || !Level || !GM->GameData) return;
    button->isDimmed = Coins() < static_cast<float>(Level->costTool);
}

}  // namespace game
