// The camera controller: the fit of the lens to the screen's shape, the fog and sky it applies,
// the post-processing switch, the shake and the teleport, and the shipped camera rig template.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMaterial.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/PostProcessLayer.h"
#include "engine/standins/PostProcessVolume.h"
#include "engine/standins/VirtualCamera.h"
#include "fixtures/GameTest.h"
#include "game/camera/CameraController.h"

namespace game {
namespace {

// Time step of one frame in seconds; the shake and teleport tests turn frame counts into durations
// with it, so 30 frames are one second.
constexpr float Dt = 1.0f / 30;

// Builds a small camera rig in code and runs frames on it. The screen size and the render settings
// are global, so the fixture resets them before and after each test; otherwise a size or a sky set
// by one test would change the fit or the scene of the next.
class CameraControllerTest : public fixtures::GameTest {
  protected:
    CameraControllerTest() {
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
    }
    ~CameraControllerTest() override {
        // The settings may still point at a sky material that was local to the test body, so the
        // reset also drops that pointer.
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
    }

    // A rig as the levels have it: controller, virtual camera and noise on one object, the main
    // camera on a child. Start runs at the first frame, so fields may be set before it.
    void MakeRig(bool isOrthographic) {
        rig = engine.CreateObject("CameraRig");
        controller = rig->AddComponent<CameraController>();
        virtualCamera = rig->AddComponent<engine::VirtualCamera>();
        noise = rig->AddComponent<engine::CameraNoise>();
        // The noise starts at rest, so a gain seen later in a test comes from the shake.
        noise->amplitudeGain = 0;
        noise->frequencyGain = 0;
        engine::GameObject* cameraObject = engine.CreateObject("Main Camera", &rig->transform());
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->isOrthographic = isOrthographic;
        // This size and the angle below are the authored lens; the expected fits in the tests are
        // worked out from 6 and 60.
        camera->orthographicSize = 6;
        camera->fieldOfView = 60;
        controller->main = camera;
    }
    // Runs whole frames, and the first one after MakeRig also runs the controller's Start.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(Dt);
    }

    // These point at objects the engine owns. They are replaced by each MakeRig and must not be
    // used after the rig is destroyed.
    engine::GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    engine::VirtualCamera* virtualCamera = nullptr;
    engine::CameraNoise* noise = nullptr;
    engine::Camera* camera = nullptr;
};

// The vertical angle is 2 * atan(tan(horizontal / 2) / aspect). For 60 degrees on a 16:9 screen,
// tan(30) / 1.7778 is 0.3248, which gives 35.98. The last check goes back with the inverse aspect,
// the way the controller's horizontal angle relates to its authored vertical one.
TEST_F(CameraControllerTest, VerticalFovFromHorizontalMatchesTheFormula) {
    EXPECT_NEAR(CameraController::CalcVerticalFov(90, 1), 90, 1e-3);
    // A wider screen needs a smaller vertical angle for the same horizontal one.
    EXPECT_NEAR(CameraController::CalcVerticalFov(60, 1 / 0.5625f), 35.98339f, 1e-3);
    EXPECT_NEAR(CameraController::CalcVerticalFov(35.98339f, 0.5625f), 60, 1e-3);
}

// One blend setting and the lens value it must give: an orthographic size in one test, a vertical
// angle in degrees in another.
struct FitCase {
    float widthOrHeight;
    float expectedSize;
};

TEST_F(CameraControllerTest, OrthographicSizeBlendsDesignWidthAndHeight) {
    // A 1080 x 2160 screen is taller than the 1080 x 1920 design: keeping the width needs 6.75.
    engine::Screen::SetSize(1080, 2160);
    // The screen's aspect is 0.5 against the design's 0.5625, so keeping the width takes 6 *
    // 0.5625 / 0.5 = 6.75, and keeping the height leaves 6. Halfway between is 6.375. Settings
    // outside 0 to 1 are clamped, so 2 acts as 1 and -1 as 0.
    const FitCase cases[] = {{0, 6.75f}, {1, 6}, {0.5f, 6.375f}, {2, 6}, {-1, 6.75f}};
    for (const FitCase& c : cases) {
        MakeRig(true);
        // Has to be set before the first frame, in which the fit is made.
        controller->WidthOrHeight = c.widthOrHeight;
        Frames(1);
        EXPECT_NEAR(virtualCamera->orthographicSize, c.expectedSize, 1e-4)
            << "WidthOrHeight " << c.widthOrHeight;
        // The authored size is remembered apart from the fitted one.
        EXPECT_FLOAT_EQ(controller->initialSize, 6);
        EXPECT_FLOAT_EQ(controller->targetAspect, 0.5625f);
        // The rig hands the lens on to the main camera.
        EXPECT_NEAR(camera->orthographicSize, c.expectedSize, 1e-4);
        engine.Destroy(rig);
        // Destruction takes effect in a frame, so this one clears the old rig away before the next
        // is made.
        Frames(1);
    }
}

TEST_F(CameraControllerTest, PerspectiveKeepsTheDesignWidthOrHeight) {
    engine::Screen::SetSize(1080, 2160);
    // The design's horizontal angle is 35.98 degrees. Keeping it at aspect 0.5 needs 2 *
    // atan(0.3248 / 0.5) = 66.01 vertically. The blend is linear in the angles: halfway between
    // 66.009 and 60 is 63.004.
    const FitCase cases[] = {{0, 66.00898f}, {1, 60}, {0.5f, 63.00449f}};
    for (const FitCase& c : cases) {
        MakeRig(false);
        controller->WidthOrHeight = c.widthOrHeight;
        Frames(1);
        EXPECT_NEAR(controller->horizontalFov, 35.98340f, 1e-3);
        EXPECT_NEAR(controller->initialFov, 60, 1e-4);
        EXPECT_NEAR(virtualCamera->fieldOfView, c.expectedSize, 1e-3)
            << "WidthOrHeight " << c.widthOrHeight;
        EXPECT_NEAR(camera->fieldOfView, c.expectedSize, 1e-3);
        engine.Destroy(rig);
        Frames(1);
    }
}

// No size is set here: the test relies on the reset screen having the design's 9:16 shape. Width
// and height then ask for the same lens, so the blend setting makes no difference.
TEST_F(CameraControllerTest, OnTheDesignAspectTheLensIsUnchanged) {
    for (bool isOrthographic : {true, false}) {
        for (float t : {0.0f, 0.5f, 1.0f}) {
            MakeRig(isOrthographic);
            controller->WidthOrHeight = t;
            Frames(1);
            if (isOrthographic) {
                EXPECT_NEAR(virtualCamera->orthographicSize, 6, 1e-4) << t;
            } else {
                EXPECT_NEAR(virtualCamera->fieldOfView, 60, 1e-3) << t;
            }
            engine.Destroy(rig);
            Frames(1);
        }
    }
}

TEST_F(CameraControllerTest, TheFitFollowsEachChangeOfTheScreenFromTheAuthoredLens) {
    for (bool isOrthographic : {true, false}) {
        SCOPED_TRACE(isOrthographic ? "orthographic" : "perspective");
        engine::Screen::SetSize(1080, 1920);
        MakeRig(isOrthographic);
        Frames(1);
        // Taller, wider, and back: each fit starts from the authored lens, so none compounds.
        const struct {
            int width, height;
            // The third step must bring back 6.75. Had the second step started from the fitted
            // 6.75 instead of the authored 6, it would have kept 6.75 on the design's own aspect.
            float size, fov;
        } steps[] = {
            {1080, 2160, 6.75f, 66.00898f}, {1080, 1920, 6, 60}, {1080, 2160, 6.75f, 66.00898f}};
        for (const auto& step : steps) {
            engine::Screen::SetSize(step.width, step.height);
            // The rig has already started, so the controller has to notice the new size during an
            // ordinary frame.
            Frames(1);
            if (isOrthographic) {
                EXPECT_NEAR(camera->orthographicSize, step.size, 1e-4) << step.height;
            } else {
                EXPECT_NEAR(camera->fieldOfView, step.fov, 1e-3) << step.height;
            }
        }
        // The remembered lens must survive the fits, since the next one starts from it.
        EXPECT_FLOAT_EQ(controller->initialSize, 6);
        EXPECT_NEAR(controller->initialFov, 60, 1e-4);
        engine.Destroy(rig);
        Frames(1);
    }
}

TEST_F(CameraControllerTest, FogValuesAreAppliedEvenWithFogOffAndNoSkyKeepsTheSky) {
    engine::SkyMaterial before;
    engine::RenderSettings::Current().skybox = &before;
    // Fog starts switched on, so finding it off afterwards proves that the controller wrote the
    // setting.
    engine::RenderSettings::Current().fog = true;
    MakeRig(false);
    controller->fogMode = engine::FogMode::Exponential;
    controller->fogStartDistance = 12;
    controller->fogEndDistance = 34;
    Frames(1);
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    EXPECT_FALSE(settings.fog);
    // The test sets no fog colour, so this is the controller's default.
    EXPECT_EQ(settings.fogColor, (engine::Color{207 / 255.0f, 221 / 255.0f, 231 / 255.0f, 1}));
    EXPECT_EQ(settings.fogMode, engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 12);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 34);
    // A controller without a sky leaves the scene's own in place instead of clearing it.
    EXPECT_EQ(settings.skybox, &before);
}

TEST_F(CameraControllerTest, ASetSkyAndFogReplaceTheScenes) {
    engine::SkyMaterial sky;
    MakeRig(false);
    controller->skybox = &sky;
    controller->isFog = true;
    controller->fogColor = {0.1f, 0.2f, 0.3f, 1};
    Frames(1);
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    EXPECT_EQ(settings.skybox, &sky);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    // Mode and distances were not set in this test, so these are the controller's defaults.
    EXPECT_EQ(settings.fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 2000);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 5000);
}

TEST_F(CameraControllerTest, PostProcessOnMainIsSwitchedOffOnlyWhenAsked) {
    for (bool isOff : {false, true}) {
        MakeRig(false);
        // The components go on the main camera's object, where the controller looks for them, and
        // before the first frame.
        auto* layer = camera->gameObject().AddComponent<engine::PostProcessLayer>();
        auto* volume = camera->gameObject().AddComponent<engine::PostProcessVolume>();
        controller->offPostProcessDevice = isOff;
        Frames(1);
        EXPECT_EQ(layer->enabled(), !isOff);
        EXPECT_EQ(volume->enabled(), !isOff);
        EXPECT_EQ(engine::PostProcessLayer::IsEffectOn(), !isOff);
        engine.Destroy(rig);
        Frames(1);
    }
}

TEST_F(CameraControllerTest, PostProcessSwitchWithoutComponentsIsQuiet) {
    engine::LogCapture log;
    MakeRig(false);
    controller->offPostProcessDevice = true;
    // A second frame shows that the missing components are not reported later either.
    Frames(2);
    EXPECT_TRUE(log.Lines().empty());
    // MakeRig never sets these two fields; the controller finds the components on its own object.
    EXPECT_EQ(controller->virtualCamera.Get(), virtualCamera);
    EXPECT_EQ(controller->noise.Get(), noise);
}

TEST_F(CameraControllerTest, AMissingMainCameraIsLoggedAndTheFitSkipped) {
    engine::LogCapture log;
    MakeRig(false);
    // Takes away the camera that MakeRig assigned, before Start can use it.
    controller->main = nullptr;
    Frames(1);
    EXPECT_EQ(log.Count("CameraRig: the camera fit needs"), 1);
    // The default of 120 is untouched, which shows that the fit stopped before working out an
    // angle.
    EXPECT_FLOAT_EQ(controller->horizontalFov, 120);
}

TEST_F(CameraControllerTest, AShockShakesForOneSecondThenLeavesTheGainsAtZero) {
    MakeRig(false);
    Frames(1);
    // A gain other than zero before the shake shows that the end sets zero and does not restore
    // the old value.
    noise->amplitudeGain = 0.3f;
    controller->StartRoutine(controller->Shock());
    // No frame has run yet: starting the routine carries it to its first wait, so the shake begins
    // at once.
    EXPECT_EQ(noise->amplitudeGain, 1);
    EXPECT_EQ(noise->frequencyGain, 1);
    Frames(27);  // 0.9 s
    EXPECT_EQ(noise->amplitudeGain, 1);
    // This makes 31 frames, just over a second, which leaves room for rounding in the summed frame
    // times.
    Frames(4);
    EXPECT_EQ(noise->amplitudeGain, 0);
    EXPECT_EQ(noise->frequencyGain, 0);
}

TEST_F(CameraControllerTest, ASecondShockIsCutShortByTheFirstOnesReset) {
    MakeRig(false);
    Frames(1);
    controller->StartRoutine(controller->Shock());
    Frames(15);  // 0.5 s
    controller->StartRoutine(controller->Shock());
    // The second shake is just 0.6 s old here, but both routines write the same gains, so the
    // first one's ending stops the shaking for both.
    Frames(18);  // 1.1 s after the first
    EXPECT_EQ(noise->amplitudeGain, 0);
    controller->StartRoutine(controller->Shock());
    // A shake can be started again after that, even though the second routine has not ended yet.
    EXPECT_EQ(noise->amplitudeGain, 1);
}

TEST_F(CameraControllerTest, TeleportMovesTheTargetAndReAimsBothCameras) {
    MakeRig(false);
    rig->transform().SetPosition({0, 2, -10});
    engine::GameObject* player = engine.CreateObject("Player");
    player->transform().SetPosition({0, 0, 0});
    // Lets the rig start before the teleport; the player stands at the origin, so the offset to
    // keep is (0, 2, -10).
    Frames(1);

    const engine::Vec3 newPos(3, -20, 0);
    controller->StartRoutine(controller->TeleportInNewPos(&player->transform(), newPos, 0.5f));
    // The new position plus the old offset: (3, -18, -10).
    const engine::Vec3 expected = newPos + engine::Vec3(0, 2, -10);
    // These checks run before the next frame, so the move, the switch-off and the aiming happen in
    // the routine's first step. A frame drawn in between would show the old view.
    EXPECT_EQ(player->transform().position(), newPos);
    EXPECT_FALSE(virtualCamera->enabled());
    EXPECT_EQ(virtualCamera->follow.Get(), &player->transform());
    EXPECT_EQ(virtualCamera->lookAt.Get(), &player->transform());
    // World positions are compared, so the child camera has to land on the same point as the rig.
    for (engine::Transform* t : {&rig->transform(), &camera->transform()}) {
        EXPECT_NEAR(glm::distance(t->position(), expected), 0, 1e-4);
        const engine::Vec3 toTarget = glm::normalize(newPos - t->position());
        // The dot product of two unit vectors is 1 when they point the same way, so the camera
        // looks straight at the target.
        EXPECT_NEAR(glm::dot(t->forward(), toTarget), 1, 1e-4);
    }

    Frames(12);  // 0.4 s: the view is held where the teleport put it
    EXPECT_FALSE(virtualCamera->enabled());
    // Sixteen frames are 0.53 s, just past the hold of 0.5 s.
    Frames(4);
    EXPECT_TRUE(virtualCamera->enabled());
    // Once back on, the rig follows the target at the kept offset.
    player->transform().SetPosition(newPos + engine::Vec3(0, -5, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(camera->transform().position(), expected + engine::Vec3(0, -5, 0)), 0,
                1e-3);
}

// The rig the level scenes instantiate, loaded from the shipped files.
TEST_F(CameraControllerTest, TheShippedRigFitsTheViewAndAppliesItsFogAndSky) {
    // Reads a shipped file as text. A file that cannot be opened gives an empty string, so the
    // failure shows up later, when the content is loaded or looked up.
    auto shipped = [](const std::string& relative) {
        std::ifstream file(std::string(PICKFALL_SOURCE_DIR) + "/content/" + relative);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    // The files are copied into the test's own content folder and have to be there before
    // LoadContent.
    content.Write("project.json", shipped("project.json"));
    content.Write("templates/camera_rig.json", shipped("templates/camera_rig.json"));
    content.Write("config/sky_level.json", shipped("config/sky_level.json"));
    LoadContent();
    // The size is set before the rig exists, so its first fit already sees the tall screen.
    engine::Screen::SetSize(1080, 2340);
    // Capturing starts after loading, so the final check covers messages from creating the rig and
    // from its first frame.
    engine::LogCapture log;
    const engine::Template* tmpl = engine.content().FindTemplate("camera_rig");
    ASSERT_NE(tmpl, nullptr);
    engine::Instantiate(engine, *tmpl);
    Frames(1);

    // The rig comes from the template, so the test has no pointers of its own and reaches the
    // controller through Instance.
    ASSERT_TRUE(CameraController::Instance);
    CameraController& rigController = *CameraController::Instance;
    ASSERT_TRUE(rigController.main);
    EXPECT_EQ(engine::Camera::main(), rigController.main.Get());
    EXPECT_FALSE(rigController.main->isOrthographic);
    EXPECT_TRUE(rigController.virtualCamera);
    EXPECT_TRUE(rigController.noise);
    // Still until shaken.
    EXPECT_EQ(rigController.noise->amplitudeGain, 0);
    // A taller phone than the design keeps the design width: a wider vertical angle.
    EXPECT_GT(rigController.main->fieldOfView, rigController.initialFov);
    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    // The same record must be in use, not an equal copy, so addresses are compared.
    EXPECT_EQ(settings.skybox, engine.content().FindRecord<engine::SkyMaterial>("sky_level"));
    // Fog is compared with the controller's own fields rather than fixed numbers, so the
    // template's values can be tuned without changing this test.
    EXPECT_EQ(settings.fog, rigController.isFog);
    EXPECT_EQ(settings.fogEndDistance, rigController.fogEndDistance);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
