/*
 * Switches a level scene's windows by activating and deactivating their objects, through one
 * helper that logs an unset window by its field name. The settings panel is different: it is built
 * from a template on first use and then kept. The unlock window trades places with the start
 * window, and gets its content before it is activated.
 */
#include "game/ui/UIManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/data/SoundBank.h"
#include "game/ui/UIWindowFailed.h"
#include "game/ui/UIWindowGame.h"
#include "game/ui/UIWindowSettings.h"
#include "game/ui/UIWindowStart.h"
#include "game/ui/UIWindowToolUnlock.h"
#include "game/ui/UIWindowWin.h"

namespace game {

namespace {
// Shows or hides a window; a window the scene left unset is reported instead of crashing the game.
bool SetWindowShown(engine::Component* window, bool value, const engine::Component& manager,
                    const char* field) {
    if (!window) {
        engine::Log::Error(manager.gameObject().name() + ": UIManager has no " + field + " set");
        return false;
    }
    window->gameObject().SetActive(value);
    return true;
}
}  // namespace

void UIManager::OnShowUIWindowStart(bool value) {
    SetWindowShown(UIWindowStart.Get(), value, *this, "UIWindowStart");
}

void UIManager::OnShowUIWindowGame(bool value) {
    SetWindowShown(UIWindowGame.Get(), value, *this, "UIWindowGame");
}

void UIManager::OnShowUIWindowFailed(bool value) {
    SetWindowShown(UIWindowFailed.Get(), value, *this, "UIWindowFailed");
}

void UIManager::OnShowUIWindowWin(bool value) {
    SetWindowShown(UIWindowWin.Get(), value, *this, "UIWindowWin");
}

void UIManager::ShowSettings() {
    // The panel is built as a child of this object and kept for later calls. settingsWindow is
    // filled only if the built object carries a UIWindowSettings; otherwise the error is logged
    // and Open is not reached.
    if (!settingsWindow) {
        engine::GameObject* built = engine::Instantiate(settingsTemplate, &transform());
        settingsWindow = built ? built->GetComponent<game::UIWindowSettings>() : nullptr;
        if (!settingsWindow) {
            engine::Log::Error(gameObject().name() +
                               ": UIManager has no settingsTemplate with a UIWindowSettings");
            return;
        }
    }
    settingsWindow->Open();
}

void UIManager::OnShowUIWindowToolUnlock(bool value, const ToolMineConfig* toolMine, int tier) {
    if (!value) {
        // The helper's result is ignored on purpose of order: an unset unlock window is logged,
        // and the start window still comes back.
        SetWindowShown(UIWindowToolUnlock.Get(), false, *this, "UIWindowToolUnlock");
        SetWindowShown(UIWindowStart.Get(), true, *this, "UIWindowStart");
        return;
    }
    SetWindowShown(UIWindowStart.Get(), false, *this, "UIWindowStart");
    if (!UIWindowToolUnlock) {
        engine::Log::Error(gameObject().name() + ": UIManager has no UIWindowToolUnlock set");
        return;
    }
    // The tier text and the tool's sprite are set before SetActive, so a closed window opens with
    // this tool's content and not that of the previous unlock.
    UIWindowToolUnlock->ChangeToolTierText(engine::FormatInt(tier));
    SoundBank::PlayWithPulse(SoundBank::ToolUnlock);
    UIWindowToolUnlock->ChangeToolUnlockSprite(toolMine);
    UIWindowToolUnlock->gameObject().SetActive(true);
}

}  // namespace game
