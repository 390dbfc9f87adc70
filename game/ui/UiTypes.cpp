#include "game/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/BaseGameEntity.h"
#include "game/ui/AutoTextRotate.h"
#include "game/ui/UIAutoMoveTarget.h"
#include "game/ui/UIButtonBye.h"
#include "game/ui/UIButtonNextLevel.h"
#include "game/ui/UIButtonPause.h"
#include "game/ui/UIButtonPlay.h"
#include "game/ui/UIButtonRestart.h"
#include "game/ui/UIButtonSettings.h"
#include "game/ui/UIButtonSpawnToolMine.h"
#include "game/ui/UIButtonUpgrade.h"
#include "game/ui/UICanvasRescaller.h"
#include "game/ui/UIGuide.h"
#include "game/ui/UIHighScoresTable.h"
#include "game/ui/UILevelProgress.h"
#include "game/ui/UILevelPurse.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIProgressLine.h"
#include "game/ui/UITableItem.h"
#include "game/ui/UIWindowDebug.h"
#include "game/ui/UIWindowFailed.h"
#include "game/ui/UIWindowGame.h"
#include "game/ui/UIWindowPause.h"
#include "game/ui/UIWindowSettings.h"
#include "game/ui/UIWindowStart.h"
#include "game/ui/UIWindowToolUnlock.h"
#include "game/ui/UIWindowWin.h"
#include "game/ui/UI_FPS.h"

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
    registry.RegisterComponent<UILevelPurse>("UILevelPurse", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Field("TextPurse", &UILevelPurse::TextPurse);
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
    registry.RegisterComponent<UIWindowPause>("UIWindowPause", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("Panel", &UIWindowPause::Panel)
            .Operation("OnPause", &UIWindowPause::OnPause)
            .Operation("OnResume", &UIWindowPause::OnResume)
            .Operation("OnRestartLevel", &UIWindowPause::OnRestartLevel);
    });
}

void RegisterButtonTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UIButtonPlay>("UIButtonPlay", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("OnPlay", &UIButtonPlay::OnPlay);
    });
    registry.RegisterComponent<UIButtonNextLevel>("UIButtonNextLevel", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("NextLevel", &UIButtonNextLevel::NextLevel);
    });
    registry.RegisterComponent<UIButtonPause>("UIButtonPause", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("OnPause", &UIButtonPause::OnPause);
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

void RegisterDisplayTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UITableItem>("UITableItem", [](auto& t) {
        t.Field("Place", &UITableItem::Place)
            .Field("Name", &UITableItem::Name)
            .Field("Score", &UITableItem::Score);
    });
    registry.RegisterComponent<UIHighScoresTable>("UIHighScoresTable", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("Top1", &UIHighScoresTable::Top1)
            .Field("Top2", &UIHighScoresTable::Top2)
            .Field("Top3", &UIHighScoresTable::Top3)
            .Field("Your", &UIHighScoresTable::Your)
            .Field("Low1", &UIHighScoresTable::Low1)
            .Field("Low2", &UIHighScoresTable::Low2);
    });
    registry.RegisterComponent<UIProgressLine>("UIProgressLine", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("textLevel", &UIProgressLine::textLevel)
            .Field("progressFill", &UIProgressLine::progressFill);
    });
    registry.RegisterComponent<UILevelProgress>("UILevelProgress", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("TextProgressA", &UILevelProgress::TextProgressA)
            .Field("TextProgressB", &UILevelProgress::TextProgressB)
            .Field("TextProgressC", &UILevelProgress::TextProgressC)
            .Field("TextProgressD", &UILevelProgress::TextProgressD);
    });
}

void RegisterUtilityTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<UICanvasRescaller>("UICanvasRescaller");
    registry.RegisterComponent<UIAutoMoveTarget>("UIAutoMoveTarget", [](auto& t) {
        t.Field("target", &UIAutoMoveTarget::target)
            .Field("Speed", &UIAutoMoveTarget::Speed)
            .Operation("AnimMoveStop", &UIAutoMoveTarget::AnimMoveStop);
    });
    registry.RegisterComponent<UI_FPS>("UI_FPS",
                                       [](auto& t) { t.Field("frameRange", &UI_FPS::frameRange); });
    registry.RegisterComponent<UIGuide>("UIGuide", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("buttonBuy", &UIGuide::buttonBuy)
            .Field("buttonPlay", &UIGuide::buttonPlay)
            .Field("hint", &UIGuide::hint)
            .Field("hand", &UIGuide::hand)
            .Field("dimBottom", &UIGuide::dimBottom)
            .Field("dimTop", &UIGuide::dimTop)
            .Field("dimLeft", &UIGuide::dimLeft)
            .Field("dimRight", &UIGuide::dimRight)
            .Field("holeMargin", &UIGuide::holeMargin)
            .Field("slotReach", &UIGuide::slotReach)
            .Field("tapSeconds", &UIGuide::tapSeconds)
            .Field("tapDepth", &UIGuide::tapDepth)
            .Field("dragSeconds", &UIGuide::dragSeconds);
    });
    registry.RegisterComponent<AutoTextRotate>(
        "AutoTextRotate", [](auto& t) { t.template Inherit<BaseGameEntity>(); });
}

}  // namespace

void RegisterUiTypes(engine::TypeRegistry& registry) {
    // The manager's window fields name the window types, so those come first.
    RegisterWindowTypes(registry);
    RegisterButtonTypes(registry);
    // Rows before the table that names them.
    RegisterDisplayTypes(registry);
    RegisterUtilityTypes(registry);
    registry.RegisterComponent<UIManager>("UIManager", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("UIWindowDebug", &UIManager::UIWindowDebug)
            .Field("UIWindowStart", &UIManager::UIWindowStart)
            .Field("UIWindowGame", &UIManager::UIWindowGame)
            .Field("UIWindowFailed", &UIManager::UIWindowFailed)
            .Field("UIWindowWin", &UIManager::UIWindowWin)
            .Field("UIWindowToolUnlock", &UIManager::UIWindowToolUnlock)
            .Field("settingsTemplate", &UIManager::settingsTemplate)
            .Operation("ShowSettings", &UIManager::ShowSettings);
    });
    registry.RegisterComponent<UIButtonSettings>("UIButtonSettings", [](auto& t) {
        t.template Inherit<BaseGameEntity>().Operation("OnOpenSettings",
                                                       &UIButtonSettings::OnOpenSettings);
    });
    registry.RegisterComponent<UIWindowSettings>("UIWindowSettings", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("textSound", &UIWindowSettings::textSound)
            .Field("textMusic", &UIWindowSettings::textMusic)
            .Field("textVibration", &UIWindowSettings::textVibration)
            .Field("panelMain", &UIWindowSettings::panelMain)
            .Field("panelConfirm", &UIWindowSettings::panelConfirm)
            .Operation("Open", &UIWindowSettings::Open)
            .Operation("Close", &UIWindowSettings::Close)
            .Operation("OnToggleSound", &UIWindowSettings::OnToggleSound)
            .Operation("OnToggleMusic", &UIWindowSettings::OnToggleMusic)
            .Operation("OnToggleVibration", &UIWindowSettings::OnToggleVibration)
            .Operation("OnAskReset", &UIWindowSettings::OnAskReset)
            .Operation("OnCancelReset", &UIWindowSettings::OnCancelReset)
            .Operation("OnConfirmReset", &UIWindowSettings::OnConfirmReset);
    });
}

}  // namespace game
