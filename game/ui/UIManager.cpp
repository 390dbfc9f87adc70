#include "game/ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "game/ui/UIWindowFailed.h"
#include "game/ui/UIWindowGame.h"
#include "game/ui/UIWindowStart.h"
#include "game/ui/UIWindowToolUnlock.h"
#include "game/ui/UIWindowWin.h"

namespace game {

void UIManager::OnShowUIWindowStart(bool value) {
    UIWindowStart->gameObject().SetActive(value);
}

void UIManager::OnShowUIWindowGame(bool value) {
    UIWindowGame->gameObject().SetActive(value);
}

void UIManager::OnShowUIWindowFailed(bool value) {
    UIWindowFailed->gameObject().SetActive(value);
}

void UIManager::OnShowUIWindowWin(bool value) {
    UIWindowWin->gameObject().SetActive(value);
}

void UIManager::OnShowUIWindowToolUnlock(bool value, const ToolMineConfig* toolMine, int tier) {
    if (!value) {
        UIWindowToolUnlock->gameObject().SetActive(false);
        UIWindowStart->gameObject().SetActive(true);
        return;
    }
    UIWindowStart->gameObject().SetActive(false);
    UIWindowToolUnlock->ChangeToolTierText(engine::FormatInt(tier));
    UIWindowToolUnlock->ChangeToolUnlockSprite(toolMine);
    UIWindowToolUnlock->gameObject().SetActive(true);
}

}  // namespace game
