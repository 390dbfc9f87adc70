// The platform stand-ins: the virtual camera driving the main camera (follow offset, look-at,
// lens, Perlin shake), the animator's boolean clips, the post-processing switch and the joystick.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/gtc/noise.hpp>
#include <string>
#include <vector>

#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/standins/Animator.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/Joystick.h"
#include "engine/standins/PerlinColumn.h"
#include "engine/standins/PostProcessLayer.h"
#include "engine/standins/PostProcessVolume.h"
#include "engine/standins/StandinTypes.h"
#include "engine/standins/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// One frame of simulated time. Durations in the tests turn into frame counts through it: a clip of
// 0.5 s needs 15 frames.
constexpr float Dt = 1.0f / 30;

// Compares each component on its own, so a failure names the axis that is off. A tolerance of 0
// demands equal values, which the noise test uses for placements that must come back exactly.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// True when two rotations turn things the same way.
bool SameRotation(const Quat& a, const Quat& b) {
    // A unit quaternion and its negation are the same rotation, with a dot product of -1, hence
    // the absolute value. The dot is the cosine of half the angle between the two, so 0.9999 lets
    // through a difference of about 1.6 degrees.
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

// Base of the fixtures that need a running engine. gtest builds a new fixture for each test, so
// objects created in one test do not reach the next.
class StandinsTest : public ::testing::Test {
  protected:
    Engine engine;

    // Screen is static state that outlives the engine, so it is reset here, before a derived
    // fixture's constructor creates its objects.
    StandinsTest() { Screen::Reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }
};

// The pointers are borrowed: the engine creates the objects behind them.
class VirtualCameraTest : public StandinsTest {
  protected:
    Camera* camera = nullptr;
    Transform* target = nullptr;
    VirtualCamera* rig = nullptr;

    // No frame runs in here, so a test can still change the rig's lens, targets or rotation before
    // the first frame sees them.
    VirtualCameraTest() {
        GameObject* cameraObject = engine.CreateObject("Main Camera");
        // Nothing here hands the camera to the rig; the tag marks it as the main one.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        target = &engine.CreateObject("Target")->transform();
        GameObject* rigObject = engine.CreateObject("Rig");
        // The target stands at the origin, so this position is also the follow offset: (0, 2, -10)
        // - (0, 0, 0).
        rigObject->transform().SetPosition(Vec3(0, 2, -10));
        rig = rigObject->AddComponent<VirtualCamera>();
        rig->follow = target;
        rig->lookAt = target;
    }
};

TEST_F(VirtualCameraTest, FollowsWithItsAuthoredOffsetLooksAtTheTargetAndSetsTheLens) {
    rig->fieldOfView = 40;
    rig->orthographicSize = 7;
    Frames(1);
    ExpectNear(camera->transform().position(), Vec3(0, 2, -10));
    // The direction from the camera at (0, 2, -10) to the target at the origin.
    ExpectNear(camera->transform().forward(), glm::normalize(Vec3(0, -2, 10)));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7);

    target->SetPosition(Vec3(5, -3, 0));
    Frames(1);
    // The offset is kept from the first frame: (5, -3, 0) + (0, 2, -10) = (5, -1, -10).
    ExpectNear(rig->transform().position(), Vec3(5, -1, -10));
    ExpectNear(camera->transform().position(), Vec3(5, -1, -10));
    // The target on the camera's screen sits in the middle.
    const Vec3 screen = camera->WorldToScreenPoint(target->position());
    EXPECT_NEAR(screen.x, Screen::width() / 2.0f, 0.5f);
    EXPECT_NEAR(screen.y, Screen::height() / 2.0f, 0.5f);

    // Disabled, it leaves the camera where it stands; a new follow target takes a new offset.
    rig->SetEnabled(false);
    target->SetPosition(Vec3(50, 0, 0));
    Frames(1);
    ExpectNear(camera->transform().position(), Vec3(5, -1, -10));
    Transform* other = &engine.CreateObject("Other")->transform();
    // The rig still stands at (5, -1, -10), so the offset to this object comes to (0, 0, -6).
    other->SetPosition(Vec3(5, -1, -4));
    // Both targets change while the rig is disabled; the new offset is expected after it is
    // enabled and a frame has run.
    rig->follow = other;
    rig->lookAt = nullptr;
    rig->SetEnabled(true);
    Frames(1);
    ExpectNear(rig->followOffset(), Vec3(0, 0, -6));
    other->SetPosition(Vec3(6, -1, -4));
    // (6, -1, -4) + (0, 0, -6) gives the position expected below.
    Frames(1);
    ExpectNear(camera->transform().position(), Vec3(6, -1, -10));
}

// The rig stands still while what holds the camera moves, or something else moves the camera:
// each next frame the camera is back at the rig's placement.
TEST_F(VirtualCameraTest, TheCameraKeepsTheRigsPlacementWhateverMovesUnderOrAboveIt) {
    // Without targets the rig's own transform is the placement, so the expected pose stays
    // constant through the whole loop.
    rig->follow = nullptr;
    rig->lookAt = nullptr;
    // A tilt of 8 degrees is well above what SameRotation forgives, so a camera left without the
    // rig's rotation would fail.
    rig->transform().SetRotation(QuatFromEuler(Vec3(8, 0, 0)));
    Transform* holder = &engine.CreateObject("Holder")->transform();
    Transform* base = &engine.CreateObject("Base")->transform();
    holder->SetParent(base);
    // The chain is base, holder, camera: moving either ancestor shifts the camera in the world
    // without touching its local pose.
    camera->transform().SetParent(holder);
    // The moves add up, as none is undone: by the time the camera itself is moved, its parents are
    // already shifted, turned and scaled. The empty last move checks that the pose also holds in a
    // quiet frame after unparenting.
    const std::vector<std::function<void()>> moves = {
        [&] { holder->SetPosition(Vec3(5, 0, 0)); },
        [&] { base->SetPosition(Vec3(0, -3, 1)); },
        [&] { base->SetEulerAngles(Vec3(0, 30, 0)); },
        [&] { holder->SetLocalScale(Vec3(2, 2, 2)); },
        [&] { camera->transform().SetLocalPosition(Vec3(1, 1, 1)); },
        [&] { camera->transform().SetLocalEulerAngles(Vec3(0, 0, 45)); },
        [&] { camera->transform().SetParent(nullptr); },
        [] {},
    };
    for (size_t i = 0; i < moves.size(); ++i) {
        // This frame settles the camera before the move, so the single frame after it has to do
        // the whole correction.
        Frames(1);
        moves[i]();
        Frames(1);
        // World position, so the local one must cancel the parents' offset, turn and scale.
        ExpectNear(camera->transform().position(), Vec3(0, 2, -10));
        EXPECT_TRUE(SameRotation(camera->transform().rotation(), rig->transform().rotation()))
            << "after move " << i;
    }
}

TEST_F(VirtualCameraTest, NoiseGainsDriveAShakeAroundThePlacement) {
    // With no look-at the rig keeps its identity rotation, so any turn of the camera comes from
    // the noise, and the shake's x and y are the world's.
    rig->lookAt = nullptr;
    // Added after the rig, which must still find it.
    CameraNoise* noise = rig->gameObject().AddComponent<CameraNoise>();
    ASSERT_EQ(rig->noise(), noise);
    noise->amplitudeGain = 0;
    Frames(5);
    // Zero tolerance: with no amplitude the noise must leave no trace at all, not just a small
    // one.
    ExpectNear(camera->transform().position(), Vec3(0, 2, -10), 0);
    EXPECT_TRUE(SameRotation(camera->transform().rotation(), rig->transform().rotation()));

    noise->amplitudeGain = 1;
    noise->frequencyGain = 1;
    float largest = 0;
    std::vector<Vec3> seen;
    // Two seconds of shake, long enough to judge its size by the largest offset; a single frame
    // could catch the noise near zero.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Vec3 offset = camera->transform().position() - Vec3(0, 2, -10);
        // The 1% leaves room for rounding, as the offset is recovered by subtracting the placement
        // from a sum.
        EXPECT_LE(std::abs(offset.x), noise->positionAmplitude.x * 1.01f);
        EXPECT_LE(std::abs(offset.y), noise->positionAmplitude.y * 1.01f);
        EXPECT_NEAR(offset.z, 0, 1e-5f);
        largest = std::max(largest, glm::length(offset));
        seen.push_back(offset);
    }
    EXPECT_GT(largest, 0.03f) << "the shake barely moves";
    EXPECT_NE(seen[10], seen[11]) << "the shake does not move over time";
    // Comparing forward vectors shows pitch and yaw; a pure roll would leave them equal.
    EXPECT_GT(glm::length(camera->transform().forward() - rig->transform().forward()), 1e-4f)
        << "the shake does not turn the camera";

    // Frequency gain 0 freezes the noise where it is; both gains 0 end the shake.
    noise->frequencyGain = 0;
    Frames(1);
    // Taken after one frame at gain 0. The later frames must match it exactly, so the shake has to
    // be applied to the placement afresh and not pile up on the camera's last pose.
    const Vec3 frozen = camera->transform().position();
    Frames(3);
    ExpectNear(camera->transform().position(), frozen, 0);
    // The noise is frozen at some offset by now, so the exact return shows that the amplitude
    // alone removes it.
    noise->amplitudeGain = 0;
    Frames(1);
    ExpectNear(camera->transform().position(), Vec3(0, 2, -10), 0);
}

// The shared evaluation must not move the shake by a single bit: every point equals glm's noise,
// on rows one apart as the shake reads them and on rows that repeat, skip, fall or wrap.
TEST(PerlinColumnTest, EqualsGlmPerlinBitForBit) {
    // The first set holds the six rows of the shake, the upper three written as sums so that they
    // round as 3 + row does. The second has a repeated row, both zeros, a jump to 7.25, a step
    // back to 6.25 and rows around 289, where glm's lattice repeats.
    const std::vector<std::vector<float>> rowSets = {
        {0.37f, 1.37f, 2.37f, 3 + 0.37f, 3 + 1.37f, 3 + 2.37f},
        {-2.5f, -1.5f, -1.5f, 0.0f, -0.0f, 7.25f, 6.25f, 288.5f, 289.5f, 290.0f, 1e5f + 0.5f},
    };
    std::vector<float> xs = {0.0f, -0.0f, 1.0f, 288.999f, 289.0f, 4096.5f, -7.75f};
    // Runs from -40 to about 702, through negative cells, zero and the lattice's repeats at 289
    // and 578. The uneven step lands on many different fractions of a cell.
    for (int i = 0; i < 20000; ++i) xs.push_back(-40.0f + static_cast<float>(i) * 0.0371f);
    for (const std::vector<float>& ys : rowSets) {
        // Sized before the call, one value per row, and overwritten for each x.
        std::vector<float> values(ys.size());
        for (float x : xs) {
            PerlinColumn(x, ys, values);
            for (size_t k = 0; k < ys.size(); ++k) {
                const float expected = glm::perlin(Vec2(x, ys[k]));
                // Compares bits because == would take 0.0 and -0.0 as equal. ASSERT stops at the
                // first mismatch rather than flooding the log from some 340,000 points.
                ASSERT_EQ(std::bit_cast<uint32_t>(values[k]), std::bit_cast<uint32_t>(expected))
                    << "at (" << x << ", " << ys[k] << "): " << values[k] << " for " << expected;
            }
        }
    }
}

// The shake's axes each read their row of the noise: the position's rows 0.37, 1.37 and 2.37, the
// rotation's 3.37, 4.37 and 5.37, scaled by the amplitudes and the gain.
TEST_F(StandinsTest, CameraNoiseAxesReadTheirOwnRows) {
    CameraNoise* noise = engine.CreateObject("Rig")->AddComponent<CameraNoise>();
    // Halving is exact in floating point, so this gain shows up in the result without making the
    // comparison depend on the order of the factors.
    noise->amplitudeGain = 0.5f;
    const float rows[3] = {0.37f, 1.37f, 2.37f};
    float phase = 0;
    for (int i = 0; i < 50; ++i) {
        noise->Advance(0.113f);
        // Mirrors the phase kept by the noise, starting from 0. The sum must be built step by step
        // in the same way, since rounding gathers over 50 additions and the checks below are
        // exact.
        phase += 0.113f * noise->frequency * noise->frequencyGain;
        const CameraNoise::Offsets offsets = noise->CurrentOffsets();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(offsets.position[axis],
                      glm::perlin(Vec2(phase, rows[axis])) * noise->positionAmplitude[axis] * 0.5f);
            EXPECT_EQ(offsets.rotation[axis], glm::perlin(Vec2(phase, 3 + rows[axis])) *
                                                  noise->rotationAmplitude[axis] * 0.5f);
        }
    }
}

// A chest with a child to animate: clips that name "Lid" move the child, clips without a child
// move the chest itself.
class AnimatorTest : public StandinsTest {
  protected:
    Animator* animator = nullptr;
    Transform* lid = nullptr;

    AnimatorTest() {
        // Must come before ReadContent, which looks up the Animator's type in this registry.
        RegisterStandinTypes(engine.types());
        GameObject* chest = engine.CreateObject("Chest");
        lid = &engine.CreateObject("Lid", &chest->transform())->transform();
        animator = chest->AddComponent<Animator>();
    }
    // Reads the animator's fields as content would; returns the faults.
    std::vector<std::string> ReadContent(const char* text) {
        std::vector<std::string> errors;
        ReadContext ctx(errors, "chest.json", &engine.types());
        const ComponentType* type = engine.types().ComponentTypeOf<Animator>();
        // Field faults are collected in errors through ctx, while malformed JSON throws from
        // parse. The ordered JSON type keeps the keys in their written order.
        engine.types().ReadFields(*type, type->toObject(animator),
                                  nlohmann::ordered_json::parse(text), ctx, true);
        return errors;
    }
};

TEST_F(AnimatorTest, BooleanParametersPlayTheirAuthoredClips) {
    // A clip that leaves out "value" plays when its parameter turns true. ASSERT, because the rest
    // of the test relies on these clips.
    ASSERT_EQ(ReadContent(R"({"clips": [
        {"parameter": "isOpen", "child": "Lid", "rotation": [-90, 0, 0], "position": [0, 1, 0],
         "duration": 0.5},
        {"parameter": "isOpen", "value": false, "child": "Lid", "rotation": [0, 0, 0],
         "position": [0, 0, 0], "duration": 0.5},
        {"parameter": "isDamage", "scale": [1.2, 1.2, 1.2], "duration": 0},
        {"parameter": "isDamage", "value": false, "scale": [1, 1, 1], "duration": 0}]})"),
              std::vector<std::string>{});
    ASSERT_EQ(animator->clips.size(), 4u);

    EXPECT_FALSE(animator->GetBool("isOpen"));
    animator->SetBool("isOpen", true);
    // The value reads back at once, before any frame has moved the lid.
    EXPECT_TRUE(animator->GetBool("isOpen"));
    // 8 frames are about 0.27 s of the 0.5 s clip.
    Frames(8);
    const Vec3 halfway = lid->localPosition();
    // Wide bounds: the lid must be under way, but the shape of the motion is left open.
    EXPECT_GT(halfway.y, 0.1f);
    EXPECT_LT(halfway.y, 1);
    animator->SetBool("isOpen", true);  // no change: the clip goes on, not over
    // 18 frames in total pass the clip's 15. Had the second SetBool restarted it, only 10 would
    // have run and the lid would still be short of its end.
    Frames(10);
    ExpectNear(lid->localPosition(), Vec3(0, 1, 0));
    EXPECT_TRUE(SameRotation(lid->localRotation(), QuatFromEuler(Vec3(-90, 0, 0))));

    animator->SetBool("isOpen", false);
    // One frame more than the 15 needed, so rounding in the summed time cannot leave the clip
    // unfinished.
    Frames(16);
    ExpectNear(lid->localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(SameRotation(lid->localRotation(), IdentityQuat()));

    animator->SetBool("isDamage", true);
    // A duration of 0 reaches its end within a single frame.
    Frames(1);
    ExpectNear(animator->transform().localScale(), Vec3(1.2f));
    animator->SetBool("isDamage", false);
    Frames(1);
    ExpectNear(animator->transform().localScale(), Vec3(1));
}

TEST_F(AnimatorTest, ANewValueStopsTheParametersRunningClip) {
    ASSERT_EQ(ReadContent(R"({"clips": [
        {"parameter": "isOpen", "child": "Lid", "position": [0, 1, 0], "duration": 1},
        {"parameter": "isOpen", "value": false, "child": "Lid", "position": [0, -1, 0],
         "duration": 0}]})"),
              std::vector<std::string>{});
    animator->SetBool("isOpen", true);
    // A third of the way through the opening clip, which takes 30 frames.
    Frames(10);
    animator->SetBool("isOpen", false);
    // Long enough for the first clip to have finished as well: still running, it would have pulled
    // the lid up to y = 1.
    Frames(30);
    ExpectNear(lid->localPosition(), Vec3(0, -1, 0));
}

TEST_F(AnimatorTest, BadClipsAndUnknownNamesAreReported) {
    const std::vector<std::string> errors = ReadContent(R"({"clips": [
        {"parameter": "isOpen", "duration": -1, "colour": 3},
        {"child": "Lid"}]})");
    // Two faults in the first clip, the negative duration and the unknown key, and one in the
    // second, which names no parameter. ASSERT guards the indexing below.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("chest.json: /clips/0/duration: expected a duration"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("/clips/0/colour"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("/clips/1"), std::string::npos) << errors[2];

    // Set directly instead of being read, so the missing child comes to light when the clip is
    // played.
    animator->clips = {AnimatorClip{"isOpen", true, "Nowhere", Vec3(1), {}, {}, 0}};
    LogCapture log;
    animator->SetBool("isOpen", true);
    animator->SetBool("isDamage", true);
    animator->SetBool("isDamage", false);
    EXPECT_TRUE(log.Contains("no child \"Nowhere\""));
    // Two changes of the parameter, one message: an unknown name is not reported again on each
    // call.
    EXPECT_EQ(log.Count("no clip uses parameter \"isDamage\""), 1);
    EXPECT_FALSE(animator->GetBool("isDamage"));
}

// Renderer::screenEffect is static, and up to the destruction at the end the checks run no frame:
// each switch must take effect at once.
TEST_F(StandinsTest, PostProcessingEffectIsOnWhileLayerAndVolumeAreBothOn) {
    GameObject* cameraObject = engine.CreateObject("Main Camera");
    cameraObject->AddComponent<Camera>();
    PostProcessLayer* layer = cameraObject->AddComponent<PostProcessLayer>();
    EXPECT_FALSE(Renderer::screenEffect());
    GameObject* volumeObject = engine.CreateObject("Volume");
    PostProcessVolume* volume = volumeObject->AddComponent<PostProcessVolume>();
    EXPECT_TRUE(Renderer::screenEffect());
    volume->SetEnabled(false);
    EXPECT_FALSE(Renderer::screenEffect());
    volume->SetEnabled(true);
    EXPECT_TRUE(Renderer::screenEffect());
    layer->SetEnabled(false);
    EXPECT_FALSE(Renderer::screenEffect());
    // Turned back on first, so that the inactive object alone explains the effect being off.
    layer->SetEnabled(true);
    cameraObject->SetActive(false);
    EXPECT_FALSE(Renderer::screenEffect());
    cameraObject->SetActive(true);
    EXPECT_TRUE(Renderer::screenEffect());
    engine.Destroy(cameraObject);
    engine.Destroy(volumeObject);
    // Destruction is checked after a frame. The static switch must be off by then, or it would
    // carry over into other tests.
    Frames(1);
    EXPECT_FALSE(Renderer::screenEffect());
}

class JoystickTest : public StandinsTest {
  protected:
    // Declared in the derived fixture, so it is destroyed before the engine it refers to.
    Input input{engine};
    Joystick* joystick = nullptr;
    RectTransform* knob = nullptr;

    JoystickTest() {
        Canvas* canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
        GameObject* widget = engine.CreateObject("Joystick", &canvas->transform());
        auto* rect = widget->AddComponent<RectTransform>();
        // Both anchors sit in one corner, which makes anchoredPosition an offset from it and
        // sizeDelta the full size. The widget spans 100 to 300 on both axes around (200, 200).
        rect->anchorMin = rect->anchorMax = Vec2(0, 0);
        rect->anchoredPosition = Vec2(200, 200);
        rect->sizeDelta = Vec2(200, 200);
        widget->AddComponent<Image>();
        knob = engine.CreateObject("Knob", &widget->transform())->AddComponent<RectTransform>();
        joystick = widget->AddComponent<Joystick>();
        joystick->handle = knob;
    }
    // Sends one event of finger 0 and runs a frame, so the joystick has handled it before the test
    // looks, and a press and a move never share a frame.
    void Finger(InputEventType type, Vec2 point) {
        input.Push(InputEvent::Finger(type, 0, point));
        Frames(1);
    }
};

TEST_F(JoystickTest, AFingerPressedOnItSetsTheDirection) {
    EXPECT_EQ(Joystick::Instance(), joystick);
    // 50 right of the centre with a half-width of 100 gives 0.5.
    Finger(InputEventType::FingerDown, Vec2(250, 200));
    EXPECT_TRUE(joystick->isHeld());
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0, 1e-5f);
    Finger(InputEventType::FingerMove, Vec2(200, 600));  // far outside: length 1
    EXPECT_NEAR(joystick->Vertical(), 1, 1e-5f);
    // The finger is 400 above the centre, but the knob stops at the widget's half-height, in step
    // with the limited direction.
    EXPECT_NEAR(knob->anchoredPosition.y, 100, 1e-3f);
    Finger(InputEventType::FingerUp, Vec2(200, 600));
    EXPECT_FALSE(joystick->isHeld());
    // Exact zero: letting go resets the direction and the knob.
    EXPECT_EQ(joystick->direction(), Vec2(0, 0));
    EXPECT_EQ(knob->anchoredPosition, Vec2(0, 0));

    Finger(InputEventType::FingerDown, Vec2(700, 700));  // lands elsewhere
    // This point gave 0.5 above; now it gives nothing, since a finger must be pressed on the
    // joystick and sliding onto it does not take hold.
    Finger(InputEventType::FingerMove, Vec2(250, 200));
    EXPECT_FALSE(joystick->isHeld());
    EXPECT_EQ(joystick->direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, TheLatestJoystickIsTheInstanceUntilDestroyed) {
    // The fixture's own joystick was made first, so this one takes its place as the instance.
    Joystick* second = engine.CreateObject("Second")->AddComponent<Joystick>();
    EXPECT_EQ(Joystick::Instance(), second);
    engine.Destroy(&second->gameObject());
    Frames(1);
    // The first joystick is still alive, yet the instance does not fall back to it: code that uses
    // Instance() must cope with null even then.
    EXPECT_EQ(Joystick::Instance(), nullptr);
}

}  // namespace
}  // namespace engine
