#include "game/ui/UIWindowToolUnlock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/ToolMineConfig.h"
#include "game/ui/UIManager.h"

namespace game {

void UIWindowToolUnlock::ChangeToolTierText(const std::string& tier) {
    if (tierText) tierText->text = "TIER " + tier + " \nTOOL UNLOCKED";
}

void UIWindowToolUnlock::ChangeToolUnlockSprite(const ToolMineConfig* toolMine) {
    if (!CheckSceneComplete() || !toolMine || !imageTool) return;
    imageTool->sprite = toolMine->sprite;
    // The same turn as the purchase button's icon: flipped top to bottom, or left to right.
    const engine::Vec3 angles =
        toolMine->isRotateSptite ? engine::Vec3{180, 0, 0} : engine::Vec3{0, 180, 0};
    imageTool->transform().SetRotation(engine::QuatFromEuler(angles));
}

void UIWindowToolUnlock::OnClosedThisWindow() {
    if (!CheckSceneComplete()) return;
    UI->OnShowUIWindowToolUnlock(false, nullptr, 0);
}

}  // namespace game
