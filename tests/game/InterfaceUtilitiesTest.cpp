// The small interface helpers: the canvas weight chosen from the screen's shape, the frame-rate
// counter's ring buffer, the one-second move that hides its object, and world labels turned to
// the camera.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "fixtures/GameTest.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/ObjectExtension.h"
#include "game/ui/UIAutoMoveTarget.h"
#include "game/ui/UICanvasRescaller.h"
#include "game/ui/UI_FPS.h"

namespace game {
namespace {

constexpr float Dt = 1.0f / 30.0f;

class InterfaceUtilitiesTest : public fixtures::GameTest {
  protected:
    // The screen size is set through static calls and would carry over into the next test, as
    // would the objects saved across scene loads, so both are undone here.
    ~InterfaceUtilitiesTest() override {
        engine::Screen::Reset();
        for (const auto& object : ObjectExtension::GetSavedObjects()) {
            if (object) ObjectExtension::Destory(object.Get());
        }
    }
    // At the default step 30 frames make one second, the measure the move tests count in.
    void Frames(int count, float dt = Dt) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
};

TEST_F(InterfaceUtilitiesTest, TheCanvasFollowsTheWidthUpTo9By16AndTheHeightBeyond) {
    struct Case {
        int width, height;
        float weight;
    };
    // Width over height is exactly 9/16 (0.5625) in the first case, which still gives 0, and about
    // 0.46 in the second. The third, 0.75, and the fourth, about 1.78, are wider than 9/16 and
    // give 1.
    const Case cases[] = {{1080, 1920, 0}, {1080, 2340, 0}, {1536, 2048, 1}, {1920, 1080, 1}};
    engine::Screen::SetSize(cases[0].width, cases[0].height);
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    // A value that neither outcome produces, so a scaler that was never written to cannot pass.
    scaler->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<UICanvasRescaller>();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(UICanvasRescaller::MatchWeight(c.width, c.height), c.weight);
        // The weight follows the screen when its size changes, as a resized window does.
        engine::Screen::SetSize(c.width, c.height);
        Frames(1);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.weight);
    }
}

TEST_F(InterfaceUtilitiesTest, TheRescalerChoosesAgainEachTimeItIsEnabled) {
    engine::Screen::SetSize(1920, 1080);
    engine::GameObject* canvas = engine.CreateObject("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<UICanvasRescaller>();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1) << "chosen when it is created, before any frame";
    canvas->SetActive(false);
    // The screen keeps its size and no frame runs, so only the enabling on the next line can
    // replace this value.
    scaler->matchWidthOrHeight = 0.3f;
    canvas->SetActive(true);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
}

// The shown rate for each of the first frames at a steady frame time.
std::vector<int> ShownRates(engine::Engine& engine, int frameRange, int frames, float dt) {
    engine::GameObject* object = engine.CreateObject("Fps");
    auto* text = object->AddComponent<engine::Text>();
    auto* counter = object->AddComponent<UI_FPS>();
    // Set before the first frame, so the first buffer the counter fills already has this length.
    counter->frameRange = frameRange;
    std::vector<int> shown;
    for (int i = 0; i < frames; ++i) {
        engine.Frame(dt);
        EXPECT_EQ(text->text, std::to_string(counter->fpsAverage));
        shown.push_back(counter->fpsAverage);
    }
    return shown;
}

TEST_F(InterfaceUtilitiesTest, TheCounterClimbsToTheTrueRateOverItsFirstFrameRangeFrames) {
    // The average divides by the whole range, with unfilled entries counting as 0 and the fraction
    // dropped. Each frame adds a 30: frame 1 gives 30/60 = 0, frame 2 gives 60/60 = 1, frame 30
    // gives 900/60 = 15 and frame 59 gives 1770/60 = 29. From frame 60 on the buffer is full, and
    // new entries replace equal ones.
    const std::vector<int> shown = ShownRates(engine, 60, 70, Dt);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[29], 15);
    EXPECT_EQ(shown[58], 29);
    for (int i = 59; i < 70; ++i) EXPECT_EQ(shown[i], 30) << "frame " << i + 1;
}

TEST_F(InterfaceUtilitiesTest, AFrameRangeOfZeroShowsEachFramesOwnRate) {
    const std::vector<int> shown = ShownRates(engine, 0, 3, 1.0f / 50);
    EXPECT_EQ(shown, (std::vector<int>{50, 50, 50}));
    // The counter writes the corrected range back to its field. With a buffer of one entry, the
    // average is simply the latest frame's rate.
    EXPECT_EQ(engine.Find("Fps")->GetComponent<UI_FPS>()->frameRange, 1);
}

TEST_F(InterfaceUtilitiesTest, ANewBufferIsMadeOnlyWhenTheRangeChanges) {
    engine::GameObject* object = engine.CreateObject("Fps");
    object->AddComponent<engine::Text>();
    auto* counter = object->AddComponent<UI_FPS>();
    counter->frameRange = 4;
    Frames(3);
    // The address of the storage tells whether the buffer was replaced. Six frames in all pass
    // through its four entries, so writing wraps round to the start without a new allocation.
    const int* buffer = counter->fpsBuffer.data();
    Frames(3);
    EXPECT_EQ(counter->fpsBuffer.data(), buffer);
    EXPECT_EQ(counter->fpsBuffer, (std::vector<int>{30, 30, 30, 30}));
    counter->frameRange = 2;
    Frames(1);
    // The new buffer starts from zeros and takes over none of the old rates, so the average drops
    // to (30 + 0) / 2 = 15 until it fills again.
    EXPECT_EQ(counter->fpsBuffer, (std::vector<int>{30, 0}));
    EXPECT_EQ(counter->fpsAverage, 15);
}

class AutoMoveTest : public InterfaceUtilitiesTest {
  protected:
    AutoMoveTest() {
        object = engine.CreateObject("Coin");
        // Starting off the zero plane means a move has to change z as well, though its target
        // gives only x and y.
        object->transform().SetPosition(engine::Vec3(0, 0, 5));
        mover = object->AddComponent<UIAutoMoveTarget>();
        Frames(1);
    }
    engine::Vec3 Position() const { return object->transform().position(); }

    engine::GameObject* object = nullptr;
    UIAutoMoveTarget* mover = nullptr;
};

TEST_F(AutoMoveTest, TheMoveReachesThePointOnTheZeroPlaneInOneSecondThenHidesTheObject) {
    mover->MoveToPos(engine::Vec2(4, -2));
    Frames(15);
    EXPECT_TRUE(object->activeSelf());
    // 31 frames in all, one more than a second needs, so rounding in the summed frame times cannot
    // leave the move just short of its end.
    Frames(16);
    EXPECT_NEAR(glm::distance(Position(), engine::Vec3(4, -2, 0)), 0, 1e-5f);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(AutoMoveTest, ASecondMoveStopsTheFirstWhereItStandsAndTakesAFullSecondFromThere) {
    mover->MoveToPos(engine::Vec2(4, 0));
    Frames(15);
    const engine::Vec3 midway = Position();
    // An even pace would give x = 2 here; the wide bounds only require that the object has left
    // the start and not yet arrived.
    EXPECT_GT(midway.x, 0.5f);
    EXPECT_LT(midway.x, 3.9f);
    mover->MoveToPos(engine::Vec2(-4, 0));
    Frames(1);
    EXPECT_LT(Position().x, midway.x) << "heading for the new point at once";
    // 36 frames have now passed since the first move began and 21 since the second. Had the first
    // kept running, it would have ended after 30 and hidden the object.
    Frames(20);
    EXPECT_TRUE(object->activeSelf()) << "the first move never completed";
    // Brings the second move to 32 frames, just past its own full second.
    Frames(11);
    EXPECT_NEAR(glm::distance(Position(), engine::Vec3(-4, 0, 0)), 0, 1e-5f);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(AutoMoveTest, StoppingLeavesTheObjectWhereItIsAndShown) {
    mover->AnimMoveStop();  // before any move: nothing to stop
    EXPECT_EQ(Position(), engine::Vec3(0, 0, 5));
    mover->MoveToPos(engine::Vec2(4, 0));
    Frames(10);
    mover->AnimMoveStop();
    const engine::Vec3 stopped = Position();
    // The stopped move had about 20 frames left, so 40 are enough for it to have finished and
    // hidden the object if it were still running.
    Frames(40);
    EXPECT_EQ(Position(), stopped);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(InterfaceUtilitiesTest, WorldLabelsTurnToTheLevelCameraEachFrame) {
    content.Write("scenes/Labels.json", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Level", "components": [{"type": "LevelController", "enabled": false}]},
        {"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "CameraRig", "components": [{"type": "CameraController", "main": "CameraRig/Main",
            "enabled": false}],
         "children": [{"name": "Main", "rotation": [20, 10, 0],
                       "components": [{"type": "Camera"}]}]},
        {"name": "Joystick", "components": [{"type": "Joystick"}]},
        {"name": "UI", "components": [{"type": "UIManager"}]},
        {"name": "Reward", "rotation": [0, 0, 45],
         "components": [{"type": "TextLabel", "text": "+5"}, {"type": "AutoTextRotate"}]}]})");
    LoadContent();
    engine::GameObject* holder = engine.CreateObject("Session");
    // The session object is made and marked to survive before the scene with the controllers is
    // loaded, the same order as in the leaderboard table's fixture.
    holder->AddComponent<DontDestroyGameData>();
    ObjectExtension::DontDestroyOnLoad(holder);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Labels"));
    Frames(1);
    engine::Transform& camera = engine.Find("CameraRig/Main")->transform();
    engine::Transform& label = engine.Find("Reward")->transform();
    // For unit quaternions a dot product of 1 means the same rotation. The label starts rolled by
    // 45 degrees, so it cannot match the camera without having been turned.
    EXPECT_NEAR(glm::dot(label.rotation(), camera.rotation()), 1, 1e-5f);
    camera.SetRotation(glm::quat(glm::radians(engine::Vec3(-5, 30, 0))));
    Frames(1);
    // A quaternion and its negative describe the same rotation, so a dot product of -1 is a match
    // too. Turning the camera again and running one frame shows that the label follows it
    // continuously, not just at the start.
    EXPECT_NEAR(std::abs(glm::dot(label.rotation(), camera.rotation())), 1, 1e-5f);
}

}  // namespace
}  // namespace game
