// The touch dispatcher: touches over the interface stay out of the world, each finger's phase
// reaches the player controller once per frame in the order of the touches, and the interface test
// is made at the first finger.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/standins/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "fixtures/ToolLevel.h"
#include "game/player/ClickManager.h"
#include "game/ui/UIButtonPlay.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

using engine::InputEventType;

class TouchDispatchTest : public fixtures::ToolLevel {
  protected:
    void SetUp() override {
        Load(1, 5);
        Give(1, "pick_1");
        Give(2, "pick_2");
        Frames(2);  // the play button sees the tools, then shows that it is available
    }
    ClickManager& Clicks() { return *engine.Find("ClickManager")->GetComponent<ClickManager>(); }
    engine::Vec2 BuyPoint() { return UiPoint("WindowStart/ButtonBuyTool"); }
    void ShowUnlockWindow() {
        UIManager::Instance->OnShowUIWindowToolUnlock(true, nullptr, 2);
        Frames(1);
    }
};

TEST_F(TouchDispatchTest, APressOnAButtonPicksNothingUpAndBuysATool) {
    Tap(BuyPoint());
    EXPECT_FALSE(Player().dragCell);
    EXPECT_FLOAT_EQ(Session().PlayerData.GetCoins(), 4);
}

TEST_F(TouchDispatchTest, AButtonIsDarkerWhileAFingerPressesItAndKeepsAColourSetMeanwhile) {
    engine::Image& face =
        *engine.Find("-----UI-----/WindowStart/ButtonPlay")->GetComponent<engine::Image>();
    const engine::Color own = face.color;
    const engine::Vec2 play = UiPoint("WindowStart/ButtonPlay");
    Finger(InputEventType::FingerDown, play);
    Frames(1);
    EXPECT_NEAR(face.color.g, own.g * engine::Button::PressedShade, 1e-5f);
    EXPECT_EQ(face.color.a, own.a);
    // Off the button the press shows no more (a lift there would not click), back on it does.
    Finger(InputEventType::FingerMove, play + engine::Vec2(0, 400));
    Frames(1);
    EXPECT_EQ(face.color, own);
    Finger(InputEventType::FingerMove, play);
    Frames(1);
    EXPECT_NEAR(face.color.g, own.g * engine::Button::PressedShade, 1e-5f);
    const engine::Color red{1, 0, 0, 1};
    face.color = red;
    Frames(1);
    EXPECT_EQ(face.color, engine::Button::StateColor(red, true, false));
    Finger(InputEventType::FingerUp, play + engine::Vec2(0, 400));
    Frames(1);
    EXPECT_EQ(face.color, red);
}

TEST_F(TouchDispatchTest, AWindowOverTheSlotsKeepsThemStillUnlessTheCheckIsOff) {
    ShowUnlockWindow();
    DragSlot(1, 3);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(3), 0);

    Clicks().isCheckUI = false;
    DragSlot(1, 3);
    EXPECT_EQ(LevelIn(1), 0);
    EXPECT_EQ(LevelIn(3), 1);
}

TEST_F(TouchDispatchTest, ALiftOverTheInterfaceOrACancelPutsTheSlotBackWithItsTool) {
    const engine::Vec3 home = Slot(1).transform().position();
    Drag(SlotPoint(1), BuyPoint(), 3);
    EXPECT_FALSE(Player().dragCell);
    EXPECT_EQ(Slot(1).transform().position(), home);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_FLOAT_EQ(Session().PlayerData.GetCoins(), 5) << "a lift is no press of the button";

    Finger(InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    Finger(InputEventType::FingerMove, SlotPoint(3));
    Frames(1);
    Finger(InputEventType::FingerCancel, {});
    Frames(1);
    EXPECT_FALSE(Player().dragCell);
    EXPECT_EQ(Slot(1).transform().position(), home);

    // Nothing is left open for a later lift to drop.
    Tap(SlotPoint(4));
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(4), 0);
}

// A dispatcher that starts while a scene controller is missing (here the joystick) cannot bind
// the scene: the finger that lands meanwhile is lost, and is not picked up once the binding is
// made, though the player controller itself was bound all along.
TEST_F(TouchDispatchTest, TouchesBeforeTheSceneIsBoundAreLostNotDelayed) {
    engine.Destroy(&engine::Joystick::Instance()->gameObject());
    engine.Destroy(engine.Find("ClickManager"));
    Frames(1);
    engine.CreateObject("LateClickManager")->AddComponent<ClickManager>();
    Finger(InputEventType::FingerDown, SlotPoint(1));
    Frames(1);
    Finger(InputEventType::FingerMove, SlotPoint(3));
    Frames(1);
    EXPECT_FALSE(Player().dragCell);

    engine.CreateObject("Joystick")->AddComponent<engine::Joystick>();
    Frames(1);
    Finger(InputEventType::FingerMove, SlotPoint(3) + engine::Vec2(0, 1));
    Frames(1);
    Finger(InputEventType::FingerUp, SlotPoint(3));
    Frames(1);
    EXPECT_EQ(LevelIn(1), 1);
    EXPECT_EQ(LevelIn(3), 0);

    DragSlot(1, 3);  // a touch made after the binding moves the tool
    EXPECT_EQ(LevelIn(1), 0);
    EXPECT_EQ(LevelIn(3), 1);
}

TEST_F(TouchDispatchTest, TwoFingersInOneFrameAreDispatchedInOrderAndTestedAtTheFirst) {
    // Both land on slots: the later pick-up replaces the earlier one.
    Finger(InputEventType::FingerDown, SlotPoint(1), 0);
    Finger(InputEventType::FingerDown, SlotPoint(2), 1);
    Frames(1);
    EXPECT_EQ(Player().dragCell.Get(), &Slot(2));
    Finger(InputEventType::FingerUp, SlotPoint(1), 0);
    Finger(InputEventType::FingerUp, SlotPoint(2), 1);
    Frames(1);
    EXPECT_FALSE(Player().dragCell);

    // The first finger on a button: the second finger's touch on a slot is dropped too.
    Finger(InputEventType::FingerDown, BuyPoint(), 0);
    Finger(InputEventType::FingerDown, SlotPoint(1), 1);
    Frames(1);
    EXPECT_FALSE(Player().dragCell);
}

TEST_F(TouchDispatchTest, InWorldModeThePositionIsTheWorldPointInFrontOfTheCamera) {
    Clicks().isWorldPoint = true;
    const engine::Vec2 point = SlotPoint(1);
    Finger(InputEventType::FingerDown, point);
    Frames(1);
    const engine::Vec3 expected =
        engine::Camera::main()->ScreenToWorldPoint(engine::Vec3(point.x, point.y, 3));
    EXPECT_LT(glm::distance(Clicks().mouseDownPos, expected), 1e-4f);
}

TEST_F(TouchDispatchTest, OnlyTheFingerThatPickedASlotUpMovesAndDropsIt) {
    const engine::Vec3 home = Slot(1).transform().position();
    const engine::Vec2 open = SlotPoint(3) + engine::Vec2(0, 500);  // no slot, no interface
    Finger(InputEventType::FingerDown, SlotPoint(1), 0);
    Finger(InputEventType::FingerDown, open, 1);
    Frames(1);
    Finger(InputEventType::FingerMove, SlotPoint(3), 1);
    Frames(1);
    EXPECT_EQ(Slot(1).transform().position(), home) << "moved by the other finger";
    Finger(InputEventType::FingerUp, SlotPoint(3), 1);
    Frames(1);
    EXPECT_EQ(Player().dragCell.Get(), &Slot(1));
    EXPECT_EQ(LevelIn(3), 0) << "dropped by the other finger";
    Finger(InputEventType::FingerMove, SlotPoint(4), 0);
    Frames(1);
    Finger(InputEventType::FingerUp, SlotPoint(4), 0);
    Frames(1);
    EXPECT_EQ(LevelIn(4), 1);
    EXPECT_EQ(Slot(1).transform().position(), home);
}

TEST_F(TouchDispatchTest, PlayIsUnavailableAndGreyWhileNoSlotHoldsATool) {
    engine::GameObject& play = *engine.Find("-----UI-----/WindowStart/ButtonPlay");
    const engine::Button& button = *play.GetComponent<engine::Button>();
    const engine::Color own = play.GetComponent<engine::Image>()->color;
    const size_t rows = Session().HighScoresData.items.size();
    Slot(1).DestroyTool();
    Slot(2).DestroyTool();
    Frames(2);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(play.GetComponent<engine::Image>()->color,
              engine::Button::StateColor(own, false, true));
    Tap(UiPoint("WindowStart/ButtonPlay"));
    play.GetComponent<UIButtonPlay>()->OnPlay();  // nor when called without the button
    RunFor(1.5);
    EXPECT_FALSE(Level().IsActive());
    EXPECT_TRUE(IsShown("WindowStart"));
    EXPECT_FALSE(IsShown("WindowFailed"));
    EXPECT_EQ(Session().HighScoresData.items.size(), rows) << "no leaderboard row";

    Tap(BuyPoint());
    Frames(1);
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(play.GetComponent<engine::Image>()->color, own);
    Tap(UiPoint("WindowStart/ButtonPlay"));
    EXPECT_TRUE(Level().IsActive());
}

}  // namespace
}  // namespace game
