// The pause in a level with the shipped interface: the game window's pause button, the back key
// and the game leaving the screen open the pause panel and hold the game; resume lets a falling
// tool go on where it stood; restart plays the level again; nothing pauses once the level is over.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/ToolLevel.h"
#include "game/core/LevelController.h"
#include "game/data/GameSettings.h"
#include "game/field/ToolMineController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowPause.h"

namespace game {
namespace {

class PauseTest : public fixtures::ToolLevel {
  protected:
    // Level 1 with a falling tool (a dynamic body below its controller) in slot 1, played.
    void LoadAndPlay() {
        content.Write("templates/tool_pick_1.json", R"({"name": "Falling", "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "ToolMineController", "toolMine": "pick_1"}]})");
        Load();
        tool = &Give(1, "pick_1");
        // As the play button does.
        Level().OnLevelStart();
        UIManager::Instance->OnShowUIWindowGame(true);
        UIManager::Instance->OnShowUIWindowStart(false);
        ASSERT_TRUE(Level().IsActive());
        tool->SetIsKinematic(false);
        Frames(10);
    }
    void PressBack() {
        input.Push(engine::InputEvent::KeyPress(engine::Key::Back));
        Frames(1);
    }
    bool IsPanelShown() { return IsShown("WindowPause/Panel"); }
    engine::Vec3 ToolAt() const { return tool->transform().position(); }

    ToolMineController* tool = nullptr;
};

// Each way in pauses with the panel shown, holds the falling tool over many frames, and each way
// out (the resume button, the back key) lets it fall on from where it stood.
TEST_F(PauseTest, EachWayInHoldsTheFallAndEachWayOutLetsItGoOn) {
    ASSERT_NO_FATAL_FAILURE(LoadAndPlay());
    const struct {
        const char* way;
        bool isBackToResume;
    } cases[] = {{"button", false}, {"back", true}, {"leave", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string way = c.way;
        if (way == "button") Tap(UiPoint("WindowGame/ButtonPause"));
        if (way == "back") PressBack();
        if (way == "leave") {
            // Sent to the background and brought back: the panel stays for the player.
            engine.NotifyPause(true);
            engine.NotifyPause(false);
        }
        ASSERT_TRUE(engine.isGamePaused());
        EXPECT_TRUE(IsPanelShown());
        Frames(1);  // a pause asked in a frame holds from the next one
        const engine::Vec3 held = ToolAt();
        const double gameTime = engine.time().time;
        Frames(60);
        EXPECT_EQ(ToolAt(), held);
        EXPECT_EQ(engine.time().time, gameTime);
        EXPECT_TRUE(Level().IsActive());
        if (c.isBackToResume) {
            PressBack();
        } else {
            Tap(UiPoint("WindowPause/Panel/Box/ButtonResume"));
        }
        EXPECT_FALSE(engine.isGamePaused());
        EXPECT_FALSE(IsPanelShown());
        Frames(5);
        EXPECT_LT(ToolAt().y, held.y);
    }
}

// Restart from the panel loads the level again, unpaused and ready to buy.
TEST_F(PauseTest, RestartPlaysTheLevelAgainUnpaused) {
    ASSERT_NO_FATAL_FAILURE(LoadAndPlay());
    Tap(UiPoint("WindowGame/ButtonPause"));
    ASSERT_TRUE(engine.isGamePaused());
    Tap(UiPoint("WindowPause/Panel/Box/ButtonRestart"));
    Frames(2);
    EXPECT_FALSE(engine.isGamePaused());
    EXPECT_FALSE(IsPanelShown());
    EXPECT_TRUE(IsShown("WindowStart"));
    EXPECT_FALSE(Level().IsActive());
}

// Once the level has been lost its window stays: the back key and leaving the game pause nothing.
TEST_F(PauseTest, NothingPausesOnceTheLevelIsOver) {
    ASSERT_NO_FATAL_FAILURE(LoadAndPlay());
    UIManager::Instance->OnShowUIWindowFailed(true);
    PressBack();
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    Frames(1);
    EXPECT_FALSE(engine.isGamePaused());
    EXPECT_FALSE(IsPanelShown());
}

// Leaving the game in the middle of a drag takes the finger away while the game is held, so the
// drag could never hear of it: the slot goes home at the pause instead of staying in mid-air.
TEST_F(PauseTest, ASlotHeldWhenTheGameLeavesGoesHome) {
    Load();
    Give(1, "pick_1");
    const engine::Vec3 home = Slot(1).transform().position();
    Finger(engine::InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        Finger(engine::InputEventType::FingerMove, glm::mix(SlotPoint(1), SlotPoint(3), i / 10.0f));
        Frames(1);
    }
    ASSERT_NE(Slot(1).transform().position(), home);
    // As the event pump does when the window goes: the fingers are cancelled, then the pause.
    input.CancelAll();
    engine.NotifyPause(true);
    engine.NotifyPause(false);
    Frames(30);
    PressBack();
    Frames(2);
    EXPECT_FALSE(engine.isGamePaused());
    EXPECT_EQ(Slot(1).transform().position(), home);
}

// The panel's settings open over it while the game is held, and work there: the sound is held
// with the game, a switch changes its setting, and closing the settings leaves the pause as it was.
TEST_F(PauseTest, TheSettingsOpenFromThePausedGameAndWorkThere) {
    ASSERT_NO_FATAL_FAILURE(LoadAndPlay());
    Tap(UiPoint("WindowGame/ButtonPause"));
    ASSERT_TRUE(engine.isGamePaused());
    EXPECT_TRUE(engine.audio().isPaused());
    Tap(UiPoint("WindowPause/Panel/Box/ButtonPauseSettings"));
    Frames(1);
    ASSERT_TRUE(IsShown("WindowSettings/PanelMain"));
    const bool wasOn = GameSettings::IsOn(engine, GameSettings::SoundKey);
    Tap(UiPoint("WindowSettings/PanelMain/ButtonSettingsSound"));
    EXPECT_NE(GameSettings::IsOn(engine, GameSettings::SoundKey), wasOn);
    Tap(UiPoint("WindowSettings/PanelMain/ButtonSettingsClose"));
    Frames(1);
    EXPECT_FALSE(IsShown("WindowSettings"));
    EXPECT_TRUE(engine.isGamePaused());
    EXPECT_TRUE(IsPanelShown());
    Tap(UiPoint("WindowPause/Panel/Box/ButtonResume"));
    EXPECT_FALSE(engine.isGamePaused());
    EXPECT_FALSE(engine.audio().isPaused());
}

}  // namespace
}  // namespace game
