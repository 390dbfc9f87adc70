#include "game/ui/UIWindowToolUnlock.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ToolMineConfig.h"
#include "game/ui/UIButtonSpawnToolMine.h"
#include "game/ui/UIManager.h"

namespace game {

void UIWindowToolUnlock::ChangeToolTierText(const std::string& tier) {
    if (tierText) tierText->text = "TIER " + tier + " \nTOOL UNLOCKED";
}

void UIWindowToolUnlock::ChangeToolUnlockSprite(const ToolMineConfig* toolMine) {
    if (!CheckSceneComplete() || !toolMine || !imageTool) return;
    // The same turn as the purchase button's icon.
    UIButtonSpawnToolMine::ShowToolIcon(*imageTool, *toolMine);
}

void UIWindowToolUnlock::OnClosedThisWindow() {
    if (!CheckSceneComplete()) return;
    UI->OnShowUIWindowToolUnlock(false, nullptr, 0);
}

}  // namespace game
