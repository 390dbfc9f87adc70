/*
 * Checks how a camera turns screen points into rays and world points and back, with expected
 * values worked out by hand for a screen of 200 x 100. The fixture sets that size before each test
 * and resets it afterwards, because Screen is state shared by the whole test program. Cameras live
 * on objects of the fixture's own Engine, so a search for the main camera sees only those the test
 * made.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure tells which one is off; the tolerance leaves room for float
// rounding.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::SetSize(200, 100); }
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name = "Camera") {
        return engine.CreateObject(name)->AddComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, PerspectiveRaysPassThroughTheViewFrustum) {
    // Vertical field of view 90 on a 2:1 screen: at distance 1 the view spans y -1..1, x -2..2.
    Camera* camera = MakeCamera();
    // The tangent of half of 90 degrees is 1, which makes the half height equal to the distance.
    // Pixel (150, 25) is then x = (0.75 * 2 - 1) * 2 = 1 and y = 0.25 * 2 - 1 = -0.5.
    camera->fieldOfView = 90;
    camera->nearClipPlane = 0.5f;
    camera->transform().SetPosition({1, 2, 3});
    struct Case {
        Vec3 screen;
        Vec3 pointAtDistanceOne;  // relative to the camera
    } cases[] = {
        {{100, 50, 0}, {0, 0, 1}},
        {{200, 50, 0}, {2, 0, 1}},
        {{0, 100, 0}, {-2, 1, 1}},
        {{150, 25, 0}, {1, -0.5f, 1}},
    };
    for (const Case& c : cases) {
        const Ray ray = camera->ScreenPointToRay(c.screen);
        // Dividing by z stretches the unit direction until its depth is 0.5. For pixel (200, 50)
        // that offset is (1, 0, 0.5), so the ray starts at (2, 2, 3.5).
        const Vec3 expected = glm::normalize(c.pointAtDistanceOne);
        ExpectNear(ray.direction, expected);
        // The ray starts on the near plane.
        ExpectNear(ray.origin, Vec3(1, 2, 3) + expected * (0.5f / expected.z));
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndStartOnTheNearPlane) {
    Camera* camera = MakeCamera();
    camera->isOrthographic = true;
    camera->orthographicSize = 4;  // half height 4, half width 8
    camera->nearClipPlane = 1;
    camera->transform().SetPosition({0, 10, -5});
    const Ray corner = camera->ScreenPointToRay({0, 0, 0});
    ExpectNear(corner.origin, {-8, 6, -4});
    ExpectNear(corner.direction, {0, 0, 1});
    // Three quarters across and up is half of each half extent: 4 right and 2 up from the camera.
    const Ray middle = camera->ScreenPointToRay({150, 75, 0});
    ExpectNear(middle.origin, {4, 12, -4});
    ExpectNear(middle.direction, {0, 0, 1});
}

TEST_F(CameraTest, RotatedCameraLooksAlongItsForward) {
    Camera* camera = MakeCamera();
    camera->transform().SetEulerAngles({0, 90, 0});  // forward becomes +X, right becomes -Z
    const Ray ray = camera->ScreenPointToRay({100, 50, 0});
    ExpectNear(ray.direction, {1, 0, 0});
    // The centre ray above does not depend on the field of view; this edge point does, lying 2
    // units along -Z at depth 1.
    camera->fieldOfView = 90;
    ExpectNear(camera->ScreenToWorldPoint({200, 50, 1}), {1, 0, -2});
}

TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
    for (bool isOrthographic : {false, true}) {
        Camera* camera = MakeCamera();
        camera->isOrthographic = isOrthographic;
        camera->orthographicSize = 6;
        camera->fieldOfView = 50;
        camera->transform().SetPosition({2, -3, -10});
        camera->transform().SetEulerAngles({20, -30, 5});
        for (const Vec3& screen : {Vec3(0, 0, 3), Vec3(200, 100, 12), Vec3(37, 81, 0.7f)}) {
            const Vec3 world = camera->ScreenToWorldPoint(screen);
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f);
        }
        // z of a screen point is the distance along the view direction, not along the ray.
        const Vec3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f +
                           camera->transform().right() * 3.0f;
        EXPECT_NEAR(camera->WorldToScreenPoint(ahead).z, 7, 1e-3f);
        engine.Destroy(&camera->gameObject());
        engine.Frame(0.02f);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* camera = MakeCamera();
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    camera->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
    // Goes back to following the current screen, not to the 2 that held when the camera was made.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first");
    Camera* tagged = MakeCamera("tagged");
    EXPECT_EQ(Camera::main(), first);
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    tagged->SetEnabled(true);
    // An enabled camera on an inactive object does not count either.
    tagged->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    engine.Destroy(&first->gameObject());
    engine.Frame(0.02f);
    // The tagged camera is still inactive, so none is left.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
