// The player's static helpers: vectors that keep some axes of a position, and the look checks
// between an observer and an object (facing angle, cosine test, line of sight through physics,
// angle limits relative to the observer's parent, and the wrapped angles themselves).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/player/MyTool.h"

namespace game {
namespace {

using engine::Vec3;

// Most tests here are tables: a row describes a scene, the loop builds it, calls one MyTool helper
// and compares the answer with the row. The look tests build it through Place, which adds a new
// observer and a new object to the fixture's engine and points `current` and `look` at them.
// Objects of earlier rows stay in that engine, so whatever could disturb a later row has to be
// switched off by the test. Angles are compared within this tolerance, yes-or-no answers and
// vectors of plain numbers exactly.
constexpr float Near = 1e-3f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.z, expected.z, Near);
}

TEST(MyToolVectorTest, HelpersKeepTheNamedAxesOfCurrent) {
    struct Case {
        const char* name;
        // The four lock helpers share this signature, so a plain function pointer lets one loop
        // run them all.
        Vec3 (*helper)(const Vec3&, const Vec3&);
        Vec3 expected;  // for current (1, 2, 3) and target (4, 5, 6)
    };
    // A locked axis comes from current and the others from target: LockXZ keeps x = 1 and z = 3
    // and takes y = 5, while LockY keeps only y = 2. No number occurs twice in the inputs, so a
    // mixed-up axis shows.
    const Case cases[] = {
        {"LockX", &MyTool::Vector3LockX, {1, 5, 6}},
        {"LockXZ", &MyTool::Vector3LockXZ, {1, 5, 3}},
        {"LockY", &MyTool::Vector3LockY, {4, 2, 6}},
        {"LockZ", &MyTool::Vector3LockZ, {4, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.helper({1, 2, 3}, {4, 5, 6}), c.expected);
    }
    EXPECT_EQ(MyTool::Vector3AddZ({1, 2, 3}, 4), Vec3(1, 2, 7));
    // A negative amount moves z back past zero, 3 - 3.5 = -0.5, which a float holds exactly, so
    // exact comparison is fine.
    EXPECT_EQ(MyTool::Vector3AddZ({1, 2, 3}, -3.5f), Vec3(1, 2, -0.5f));
}

// An observer, optionally under a turned parent, and an object it looks at, placed in world
// space; walls for the line-of-sight checks.
class MyToolLookTest : public ::testing::Test {
  protected:
    // Any layer but 0 would do: the "another layer" row puts its wall on layer 0, which must lie
    // outside the mask.
    static constexpr int WallLayer = 3;
    static constexpr uint32_t WallMask = 1u << WallLayer;

    // The observer at `position` turned to `euler` in the world, under a parent turned to
    // `parentEuler` (standing elsewhere) when one is given; `look` at position + offset.
    void Place(const Vec3& offset, const Vec3& euler = {},
               std::optional<Vec3> parentEuler = std::nullopt, const Vec3& position = {1, 2, 3}) {
        engine::Transform* parent = nullptr;
        if (parentEuler) {
            parent = &engine.CreateObject("Parent")->transform();
            // The parent stands away from the origin, so a helper that took a local position for a
            // world one would give a different answer.
            parent->SetPosition({-5, 7, 1});
            parent->SetEulerAngles(*parentEuler);
        }
        // The parent is attached first and the world position and angles are set after it, so the
        // parent's turn does not carry over into the observer's placement.
        current = &engine.CreateObject("Observer", parent)->transform();
        current->SetPosition(position);
        current->SetEulerAngles(euler);
        look = &engine.CreateObject("Look")->transform();
        // The offset runs along the world axes, not the observer's own: for an observer turned by
        // 120 degrees, (0, 0, 10) is not straight ahead.
        look->SetPosition(position + offset);
    }
    engine::GameObject* Wall(const Vec3& position, int layer) {
        engine::GameObject* wall = engine.CreateObject("Wall");
        wall->transform().SetPosition(position);
        wall->SetLayer(layer);
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vec3(1));
        return wall;
    }

    engine::Engine engine;
    // Declared after `engine` because it is built from it; members are destroyed in reverse order,
    // so the physics world goes first.
    engine::PhysicsWorld physics{engine};
    engine::Transform* current = nullptr;
    engine::Transform* look = nullptr;
};

// A point at heading `degrees` (about Y, from +Z toward +X), 10 units away and level.
Vec3 AtHeading(float degrees) {
    // Heading 0 is +Z, hence sine for x and cosine for z: 60 degrees gives about (8.66, 0, 5).
    const float r = degrees * 3.14159265f / 180.0f;
    return {10 * std::sin(r), 0, 10 * std::cos(r)};
}

TEST_F(MyToolLookTest, CheckLookComparesTheAngleBetweenLevelOrientations) {
    struct Case {
        const char* name;
        Vec3 offset;
        Vec3 euler;  // the observer's
        // An upper bound in spite of its name: the check passes while the angle is no larger than
        // this.
        float minAngle;
        bool expected;
    };
    // The limit is inclusive, since angle 0 passes limit 0 and only a negative limit refuses it.
    // Limits half a degree either side of 45 pin the angle for both a sideways and an upward
    // offset. With both at the same point the direction counts as unrotated, so an observer turned
    // by 90 is 90 degrees off: limit 89 fails and 91 passes.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {}, 0, true},
        {"ahead of a turned observer", AtHeading(120), {0, 120, 0}, 0, true},
        {"roll does not count", {0, 0, 10}, {0, 0, 70}, 0, true},
        {"45 right, limit above", {10, 0, 10}, {}, 45.5f, true},
        {"45 right, limit below", {10, 0, 10}, {}, 44.5f, false},
        {"45 up", {0, 10, 10}, {}, 44.5f, false},
        {"45 up, limit above", {0, 10, 10}, {}, 45.5f, true},
        {"behind", {0, 0, -10}, {}, 179, false},
        {"behind, limit 180", {0, 0, -10}, {}, 180.5f, true},
        {"same point, unrotated", {}, {}, 0, true},
        {"same point, turned 90", {}, {0, 90, 0}, 89, false},
        {"same point, turned 90, limit 91", {}, {0, 90, 0}, 91, true},
        {"negative limit", {0, 0, 10}, {}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.offset, c.euler);
        EXPECT_EQ(MyTool::CheckLook(*current, *look, c.minAngle), c.expected);
    }
}

TEST_F(MyToolLookTest, CheckLookForvardComparesWithACosine) {
    struct Case {
        const char* name;
        Vec3 offset;
        float minAngle;  // a cosine
        bool expected;
    };
    // The comparison is strict: a cosine of 0 fails limit 0, and -1 fails -1. The direction counts
    // by angle, not by distance: at 60 degrees the cosine is 0.5, between 0.49 and 0.51, although
    // the object is 10 units away. At 150 degrees it is about -0.87, still above -0.9. The same
    // point gives 0, which passes only a negative limit.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 0.99f, true},
        {"60 degrees right, cosine below", AtHeading(60), 0.49f, true},
        {"60 degrees right, cosine above", AtHeading(60), 0.51f, false},
        {"beside, 0", {10, 0, 0}, 0, false},
        {"slightly in front, 0", {10, 0, 0.1f}, 0, true},
        {"behind, -1", {0, 0, -10}, -1, false},
        {"behind-ish, -0.9", AtHeading(150), -0.9f, true},
        {"same point, 0", {}, 0, false},
        {"same point, negative", {}, -0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.offset);
        EXPECT_EQ(MyTool::CheckLookForvard(*current, *look, c.minAngle), c.expected);
    }
}

TEST_F(MyToolLookTest, CheckLookBlockedCastsARayUpToTheObject) {
    struct Case {
        const char* name;
        std::optional<Vec3> wall;  // relative to the observer
        int wallLayer;
        bool isLookOnWallLayer;  // `look` has a collider on the wall layer
        Vec3 offset;
        // True means the view is clear, the opposite of what the helper's name suggests.
        bool expected;
    };
    // The ray is as long as the distance to the object, so a wall at 15 behind an object at 10
    // does not count. A collider centred on the object does, because its near face lies short of
    // the centre. A collider the ray starts inside is not hit, which leaves an observer within a
    // wall, or at the object's own spot, with a clear view.
    const Case cases[] = {
        {"nothing between", std::nullopt, WallLayer, false, {0, 0, 10}, true},
        {"wall between", Vec3(0, 0, 5), WallLayer, false, {0, 0, 10}, false},
        {"wall between on another layer", Vec3(0, 0, 5), 0, false, {0, 0, 10}, true},
        {"wall beyond the object", Vec3(0, 0, 15), WallLayer, false, {0, 0, 10}, true},
        {"wall off the line", Vec3(3, 0, 5), WallLayer, false, {0, 0, 10}, true},
        {"wall on a slanted line", Vec3(5, 5, 5), WallLayer, false, {10, 10, 10}, false},
        {"the object's own collider", std::nullopt, WallLayer, true, {0, 0, 10}, false},
        {"observer inside a wall", Vec3(0, 0, 0), WallLayer, false, {0, 0, 10}, true},
        {"same point", Vec3(0, 0, 0), WallLayer, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.offset);
        std::vector<engine::GameObject*> made;
        if (c.wall) made.push_back(Wall(current->position() + *c.wall, c.wallLayer));
        // The collider sits on a separate object at the same spot, not on `look` itself.
        if (c.isLookOnWallLayer) made.push_back(Wall(look->position(), WallLayer));
        // No frame runs between placing the walls and asking, so the ray must find colliders
        // created a moment ago.
        EXPECT_EQ(MyTool::CheckLookBlocked(*current, *look, WallMask), c.expected);
        // Walls of earlier cases must not stand in the way of later ones.
        for (engine::GameObject* wall : made) wall->SetActive(false);
    }
}

TEST_F(MyToolLookTest, GetInspectorAngleIsRelativeToTheParent) {
    struct Case {
        const char* name;
        Vec3 offset;
        std::optional<Vec3> parentEuler;
        Vec3 expected;
    };
    // The result is the direction's angles minus the parent's, axis by axis: (0, 45, 0) less (10,
    // 30, 0) is (-10, 15, 0). Each side is within 180 degrees before the subtraction, the
    // difference is not: 170 - (-170) stays 340 instead of becoming -20. Straight down has no
    // heading of its own and reports 0.
    const Case cases[] = {
        {"ahead and right", {10, 0, 10}, std::nullopt, {0, 45, 0}},
        {"ahead and below: positive pitch", {0, -10, 10}, std::nullopt, {45, 0, 0}},
        {"ahead and above", {0, 10, 10}, std::nullopt, {-45, 0, 0}},
        {"behind and left", {-10, 0, -10}, std::nullopt, {0, -135, 0}},
        {"straight down", {0, -5, 0}, std::nullopt, {90, 0, 0}},
        {"same point", {}, std::nullopt, {0, 0, 0}},
        {"unrotated parent", {10, 0, 10}, Vec3(0), {0, 45, 0}},
        {"turned and tilted parent", {10, 0, 10}, Vec3(10, 30, 0), {-10, 15, 0}},
        {"differences not wrapped again", AtHeading(170), Vec3(0, -170, 0), {0, 340, 0}},
        {"rolled parent", {0, 0, 10}, Vec3(0, 0, 20), {0, 0, -20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The observer's own rotation plays no part.
        Place(c.offset, {15, 60, 5}, c.parentEuler);
        ExpectNear(MyTool::GetInspectorAngle(*current, *look), c.expected);
    }
}

TEST_F(MyToolLookTest, CheckLookLimitTestsBothAnglesAgainstTheirLimits) {
    struct Case {
        const char* name;
        Vec3 offset;
        std::optional<Vec3> parentEuler;
        float limitH;
        float limitV;
        bool expected;
    };
    // Each angle's size is compared, so 45 above (pitch -45) fails a limit of 44 just as 45 below
    // does. Equality passes, and a negative limit refuses even a zero angle. With the parent
    // turned to 90, a target at heading 100 is only 10 off and fits within 11. The unwrapped 340
    // carries through: limit 339 fails and 341 passes.
    const Case cases[] = {
        {"45 right, limit 46", {10, 0, 10}, Vec3(0), 46, 10, true},
        {"45 right, limit 44", {10, 0, 10}, Vec3(0), 44, 10, false},
        {"45 below, vertical limit 46", {0, -10, 10}, Vec3(0), 1, 46, true},
        {"45 below, vertical limit 44", {0, -10, 10}, Vec3(0), 1, 44, false},
        {"45 above, vertical limit 44", {0, 10, 10}, Vec3(0), 1, 44, false},
        {"on the limits exactly", {0, 0, 10}, Vec3(0), 0, 0, true},
        {"negative horizontal limit", {0, 0, 10}, Vec3(0), -1, 10, false},
        {"negative vertical limit", {0, 0, 10}, Vec3(0), 10, -1, false},
        {"parent turned with the target", AtHeading(100), Vec3(0, 90, 0), 11, 1, true},
        {"wrap: 340 fails below 340", AtHeading(170), Vec3(0, -170, 0), 339, 1, false},
        {"wrap: 340 passes above", AtHeading(170), Vec3(0, -170, 0), 341, 1, true},
        // Without a parent the world axes are the reference.
        {"no parent, inside", {10, 0, 10}, std::nullopt, 46, 10, true},
        {"no parent, outside horizontally", {10, 0, 10}, std::nullopt, 44, 10, false},
        {"no parent, outside vertically", {0, -10, 10}, std::nullopt, 10, 44, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.offset, {}, c.parentEuler);
        EXPECT_EQ(MyTool::CheckLookLimit(*current, *look, c.limitH, c.limitV), c.expected);
    }
}

}  // namespace
}  // namespace game
