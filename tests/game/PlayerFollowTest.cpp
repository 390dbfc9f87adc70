// The timed mover, the avatar's follow of the deepest report with its floor, and the model switch
// with its pulse.
#include <gtest/gtest.h>

#include "engine/standins/Animator.h"
#include "fixtures/FieldScene.h"
#include "game/player/MyToolMoved.h"

namespace game {
namespace {

class MoverTest : public fixtures::GameTest {
  protected:
    MoverTest() {
        object = engine.CreateObject("Mover");
        mover = object->AddComponent<MyToolMoved>();
        engine.Frame(0.1f);  // started
    }
    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
    float X() const { return object->transform().position().x; }

    engine::GameObject* object = nullptr;
    MyToolMoved* mover = nullptr;
    int calls = 0;
};

TEST_F(MoverTest, TheSpeedRuleStepsAndLandsOnTheTargetWhenAStepWouldPassIt) {
    mover->OnMove(engine::Vec3(1, 0, 0), 3, [this] { ++calls; });
    Frames(3);
    EXPECT_NEAR(X(), 0.9f, 1e-5f);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_FALSE(mover->isMove);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(MoverTest, TheTimeRuleArrivesWhenTheTimeRunsOutHoweverFar) {
    // Frames of an eighth of a second add up to 0.5 exactly in floats.
    mover->OnMoveTime(engine::Vec3(0, 40, 0), 0.5f, [this] { ++calls; });
    Frames(3, 0.125f);
    EXPECT_TRUE(mover->isMove);
    EXPECT_NEAR(object->transform().position().y, 30, 1e-3f);  // a steady 80 units a second
    Frames(1, 0.125f);
    EXPECT_EQ(object->transform().position().y, 40);
    EXPECT_EQ(calls, 1);
    // Move keeps the stored callback: the next arrival calls it again.
    mover->Move(engine::Vec3(0, 40.1f, 0), 10);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(MoverTest, AStartAtTheCurrentSpotIsIgnoredAndSpeedZeroNeverArrives) {
    mover->OnMove(engine::Vec3(2, 0, 0), 1, nullptr);
    Frames(1);
    mover->OnMove(object->transform().position() + engine::Vec3(0.000001f, 0, 0), 5,
                  [this] { ++calls; });
    Frames(1);
    EXPECT_NEAR(X(), 0.2f, 1e-5f);  // still the first move, at its own speed
    EXPECT_EQ(mover->_speed, 1);

    mover->OnMoveTime(engine::Vec3(-3, 0, 0), 0, [this] { ++calls; });
    Frames(20);
    EXPECT_NEAR(X(), 0.2f, 1e-5f);
    EXPECT_TRUE(mover->isMove);
    EXPECT_EQ(calls, 0);
}

TEST_F(MoverTest, OnMoveDuringATimedMoveKeepsTheTimeLeft) {
    mover->OnMoveTime(engine::Vec3(10, 0, 0), 1, nullptr);
    Frames(5);
    mover->OnMove(engine::Vec3(20, 0, 0), 0.001f, nullptr);
    Frames(4);
    EXPECT_TRUE(mover->isMove);
    Frames(1);
    EXPECT_EQ(X(), 20);
}

class FollowTest : public fixtures::FieldScene {
  protected:
    FollowTest() { Load(""); }
    float Target() { return Player().myToolMoved->_targetPos.y; }
};

TEST_F(FollowTest, OnlyDeeperReportsMoveTheAvatarAndNeverBelowTheFloor) {
    PlayerController& player = Player();
    EXPECT_EQ(player._minPosY, 0);
    player.OnMove(engine::Vec3(-1, 12, 4));
    EXPECT_EQ(player._minPosY, 5.5f);  // orthographic size 6 / 6 x 5.5
    EXPECT_EQ(player.myToolMoved->_targetPos, engine::Vec3(3, 12, 0));  // keeps its x and z
    EXPECT_EQ(player.myToolMoved->_speed, 1.5f);
    RunFor(1);
    EXPECT_NEAR(player.transform().position().y, 20 - 1.5f, 1e-3f);  // 1.5 units a second

    player.OnMove(engine::Vec3(0, 14, 0));
    EXPECT_EQ(Target(), 12);  // above: ignored
    player.OnMove(engine::Vec3(0, -8, 0));
    EXPECT_EQ(Target(), 5.5f);  // below the floor: to the floor
    RunFor(10);
    EXPECT_EQ(player.transform().position().y, 5.5f);

    player.OnChangeTarget();
    player.OnMove(engine::Vec3(0, 9, 0));
    EXPECT_EQ(Target(), 9);  // after a tool died, the view may go back up
    player.OnMove(engine::Vec3(0, 9.5f, 0));
    EXPECT_EQ(Target(), 9);
}

TEST_F(FollowTest, AModelSwitchPulsesAndChangesTheModelHalfway) {
    PlayerController& player = Player();
    engine::GameObject& a = *player.models[0];
    engine::GameObject& b = *player.models[1];
    engine::Transform& mount = *player.ModelMount;

    player.ChangePlayerModel(true, 0);  // already shown
    player.ChangePlayerModel(true, 2);  // beyond the list
    RunFor(0.6);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(mount.localScale(), engine::Vec3(1));

    const double start = engine.time().time;
    player.ChangePlayerModel(true, 1);
    RunFor(0.25);
    EXPECT_NEAR(mount.localScale().x, 0.75f, 0.03f);
    EXPECT_TRUE(a.activeSelf());
    RunFor(start + 0.55 - engine.time().time);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(player.animator.Get(), b.GetComponent<engine::Animator>());
    RunFor(start + 1.05 - engine.time().time);
    EXPECT_EQ(mount.localScale(), engine::Vec3(1));
    EXPECT_EQ(player.currentModelIndex, 1);

    player.ChangePlayerModel(false, 0);
    EXPECT_FALSE(b.activeSelf());
    // With none shown the index stays, so switching to it shows nothing.
    player.ChangePlayerModel(true, 1);
    RunFor(1.1);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

}  // namespace
}  // namespace game
