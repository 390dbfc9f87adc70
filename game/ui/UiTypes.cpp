#include "game/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BaseGameEntity.h"
#include "game/ui/UIButtonBye.h"
#include "game/ui/UIButtonNextLevel.h"
#include "game/ui/UIButtonPlay.h"
#include "game/ui/UIButtonRestart.h"
#include "game/ui/UIButtonSpawnToolMine.h"
#include "game/ui/UIButtonUpgrade.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowDebug.h"
#include "game/ui/UIWindowFailed.h"
#include "game/ui/UIWindowGame.h"
#include "game/ui/UIWindowStart.h"
#include "game/ui/UIWindowToolUnlock.h"
#include "game/ui/UIWindowWin.h"

namespace game {
namespace {

void RegisterWindowTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIWindowDebug>(
        "UIWindowDebug", [](auto& t) { t.Field("DebugText", &UIWindowDebug::DebugText); });
    registry.RegisterComponent<UIWindowStart>("UIWindowStart", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("TextLevel", &UIWindowStart::TextLevel)
            .Field("TextCoinsCount", &UIWindowStart::TextCoinsCount)
            .Field("buttonBye1", &UIWindowStart::buttonBye1)
            .Field("buttonBye2", &UIWindowStart::buttonBye2)
            .Field("buttonBye3", &UIWindowStart::buttonBye3);
    });
    registry.RegisterComponent<UIWindowGame>("UIWindowGame", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Field("TextCoins", &UIWindowGame::TextCoins);
    });
    registry.RegisterComponent<UIWindowFailed>("UIWindowFailed", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Field("TextLevelCoins",
                                                   &UIWindowFailed::TextLevelCoins);
    });
    registry.RegisterComponent<UIWindowWin>("UIWindowWin", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("TextLevelCoins", &UIWindowWin::TextLevelCoins)
            .Field("blockUnlockImage", &UIWindowWin::blockUnlockImage)
            .Field("TextNewBlock", &UIWindowWin::TextNewBlock);
    });
    registry.RegisterComponent<UIWindowToolUnlock>("UIWindowToolUnlock", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("tierText", &UIWindowToolUnlock::tierText)
            .Field("imageTool", &UIWindowToolUnlock::imageTool)
            .Operation("OnClosedThisWindow", &UIWindowToolUnlock::OnClosedThisWindow);
    });
}

void RegisterButtonTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIButtonPlay>("UIButtonPlay", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("OnPlay", &UIButtonPlay::OnPlay);
    });
    registry.RegisterComponent<UIButtonNextLevel>("UIButtonNextLevel", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("NextLevel", &UIButtonNextLevel::NextLevel);
    });
    registry.RegisterComponent<UIButtonRestart>("UIButtonRestart", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("OnRestartLevel",
                                                       &UIButtonRestart::OnRestartLevel);
    });
    registry.RegisterComponent<UIButtonBye>("UIButtonBye", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("textCost", &UIButtonBye::textCost)
            .Field("textLevel", &UIButtonBye::textLevel)
            .Field("image", &UIButtonBye::image)
            .Operation("OnByeUpgrade", &UIButtonBye::OnByeUpgrade)
            .Operation("RefreshButton", &UIButtonBye::RefreshButton);
    });
    registry.RegisterComponent<UIButtonSpawnToolMine>("UIButtonSpawnToolMine", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("TextCost", &UIButtonSpawnToolMine::TextCost)
            .Field("TextLimit", &UIButtonSpawnToolMine::TextLimit)
            .Field("iconTool", &UIButtonSpawnToolMine::iconTool)
            .Field("isFirstCost", &UIButtonSpawnToolMine::isFirstCost)
            .Field("maxCost", &UIButtonSpawnToolMine::maxCost)
            .Operation("OnSpawnToolMine", &UIButtonSpawnToolMine::OnSpawnToolMine)
            .Operation("RefreshButton", &UIButtonSpawnToolMine::RefreshButton);
    });
    registry.RegisterComponent<UIButtonUpgrade>("UIButtonUpgrade", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("upgradeTable", &UIButtonUpgrade::upgradeTable)
            .Field("textCost", &UIButtonUpgrade::textCost)
            .Field("textLevel", &UIButtonUpgrade::textLevel)
            .Operation("OnByeUpgrade", &UIButtonUpgrade::OnByeUpgrade)
            .Operation("RefreshButton", &UIButtonUpgrade::RefreshButton)
            .Operation("UpdateTexts", &UIButtonUpgrade::UpdateTexts);
    });
}

}  // namespace

void RegisterUiTypes(engine::TypeRegistry& registry) {
    // The manager's window fields name the window types, so those come first.
    RegisterWindowTypes(registry);
    RegisterButtonTypes(registry);
    registry.RegisterComponent<UIManager>("UIManager", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("UIWindowDebug", &UIManager::UIWindowDebug)
            .Field("UIWindowStart", &UIManager::UIWindowStart)
            .Field("UIWindowGame", &UIManager::UIWindowGame)
            .Field("UIWindowFailed", &UIManager::UIWindowFailed)
            .Field("UIWindowWin", &UIManager::UIWindowWin)
            .Field("UIWindowToolUnlock", &UIManager::UIWindowToolUnlock);
    });
}

}  // namespace game
