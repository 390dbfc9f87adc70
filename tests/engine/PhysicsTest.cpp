// Physics on Bullet: contacts and their reports, triggers, ignoring, kinematic and dynamic bodies
// under parents, compounds, layers, queries, and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Plane.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float FrameTime = 1.0f / 30;
constexpr float Gravity = 9.81f;

// Records the contact reports its object receives, as "trigger NAME" / "collision NAME".
class ContactLog : public Component {
  public:
    std::vector<std::string> entries;
    std::vector<Collision> collisions;
    std::function<void(GameObject& other)> onContact;

    void OnTriggerEnter(Collider& other) override {
        entries.push_back("trigger " + other.gameObject().name());
        if (onContact) onContact(other.gameObject());
    }
    void OnCollisionEnter(const Collision& collision) override {
        entries.push_back("collision " + collision.gameObject->name());
        collisions.push_back(collision);
        if (onContact) onContact(*collision.gameObject);
    }
};

using Entries = std::vector<std::string>;

// Builds small scenes; every object gets a ContactLog.
class SceneBuilder {
  public:
    explicit SceneBuilder(Engine& engine) : engine(engine) {}

    GameObject* Object(const std::string& name, const Vec3& position, Transform* parent = nullptr,
                       int layer = 0) {
        GameObject* object = engine.CreateObject(name, parent);
        object->transform().SetPosition(position);
        object->SetLayer(layer);
        object->AddComponent<ContactLog>();
        return object;
    }
    GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                    Transform* parent = nullptr, int layer = 0) {
        GameObject* object = Object(name, position, parent, layer);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    GameObject* Trigger(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1)) {
        GameObject* object = Box(name, position, size);
        object->GetComponent<BoxCollider>()->SetTrigger(true);
        return object;
    }
    // A dynamic box (kinematic on request), the body added after its collider.
    GameObject* Body(const std::string& name, const Vec3& position, bool isKinematic = false,
                     Transform* parent = nullptr) {
        GameObject* object = Box(name, position, Vec3(1), parent);
        object->AddComponent<Rigidbody>()->SetKinematic(isKinematic);
        return object;
    }

  private:
    Engine& engine;
};

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Entries LogOf(const GameObject* object) {
    return object->GetComponent<ContactLog>()->entries;
}

class PhysicsTest : public ::testing::Test {
  protected:
    void Run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FrameTime));
        for (int i = 0; i < frames; ++i) engine.Frame(FrameTime);
    }

    Engine engine;
    PhysicsWorld physics{engine};
    SceneBuilder scene{engine};
};

// ----- contacts -----

// A body locked to the XY plane keeps its z and turns only about z, whatever hits it.
TEST_F(PhysicsTest, AxisFactorsKeepABodyInItsPlane) {
    scene.Box("Ramp", Vec3(0, 0, 0), Vec3(4, 1, 4))->transform().SetEulerAngles(Vec3(20, 0, 20));
    GameObject* box = scene.Body("Box", Vec3(0.3f, 3, 0.2f));
    auto* body = box->GetComponent<Rigidbody>();
    body->SetLinearFactor(Vec3(1, 1, 0));
    body->SetAngularFactor(Vec3(0, 0, 1));
    Run(2);
    EXPECT_FLOAT_EQ(box->transform().position().z, 0.2f);
    const Vec3 up = box->transform().up();
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
    EXPECT_LT(box->transform().position().y, 2.5f);  // it did fall and meet the ramp
}

// A small box shot at a thin wall at 300 m/s moves 6 m a step: without continuous collision it
// passes through between two steps; with it the wall stops it and the contact is reported.
TEST(PhysicsContinuousTest, ContinuousCollisionStopsAFastBodyAtAThinWall) {
    for (const bool isContinuous : {false, true}) {
        SCOPED_TRACE(isContinuous ? "continuous" : "discrete");
        Engine local;
        PhysicsWorld world{local};
        SceneBuilder builder{local};
        GameObject* wall = builder.Box("Wall", Vec3(0, -10, 0), Vec3(4, 0.2f, 4));
        GameObject* shot = builder.Box("Shot", Vec3(0, 0, 0), Vec3(0.4f));
        auto* body = shot->AddComponent<Rigidbody>();
        body->SetUsingGravity(false);
        body->SetContinuous(isContinuous);
        body->SetVelocity(Vec3(0, -300, 0));
        for (int i = 0; i < 10; ++i) local.Frame(FrameTime);
        if (isContinuous) {
            EXPECT_GT(shot->transform().position().y, -10.0f);
            EXPECT_EQ(LogOf(wall), (Entries{"collision Shot"}));
        } else {
            EXPECT_LT(shot->transform().position().y, -20.0f);
            EXPECT_TRUE(LogOf(wall).empty());
        }
    }
}

TEST_F(PhysicsTest, BoxFallingOntoStaticBoxReportsOneBeginToEachSide) {
    GameObject* floor = scene.Box("Floor", Vec3(0, 0, 0), Vec3(4, 1, 4));
    GameObject* box = scene.Body("Box", Vec3(0, 3, 0));
    Run(3);

    EXPECT_EQ(LogOf(floor), (Entries{"collision Box"}));
    EXPECT_EQ(LogOf(box), (Entries{"collision Floor"}));
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f);

    const Collision& boxSide = box->GetComponent<ContactLog>()->collisions.at(0);
    EXPECT_EQ(boxSide.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(boxSide.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(boxSide.rigidbody, nullptr);
    EXPECT_NEAR(boxSide.normal.y, 1.0f, 1e-3f);
    // The floor stands still and the box fell onto it: seen from the box, the floor rises.
    EXPECT_GT(boxSide.relativeVelocity.y, 5.0f);
    ASSERT_FALSE(boxSide.points.empty());
    EXPECT_NEAR(boxSide.points[0].y, 0.5f, 0.05f);

    const Collision& floorSide = floor->GetComponent<ContactLog>()->collisions.at(0);
    EXPECT_EQ(floorSide.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_NEAR(floorSide.normal.y, -1.0f, 1e-3f);
    EXPECT_LT(floorSide.relativeVelocity.y, -5.0f);
}

struct TriggerCase {
    const char* name;
    bool isMoverKinematic;  // moved by its transform, else by its velocity
    bool isTriggerOnMover;
};
// Printed by name, so gtest never dumps the raw bytes (padding included) of a case.
void PrintTo(const TriggerCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerEntryTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEntryTest, ReportsOncePerEntry) {
    const TriggerCase& c = GetParam();
    GameObject* zone =
        c.isTriggerOnMover ? scene.Box("Zone", Vec3(0)) : scene.Trigger("Zone", Vec3(0));
    GameObject* mover = scene.Body("Mover", Vec3(-3, 0, 0), c.isMoverKinematic);
    auto* body = mover->GetComponent<Rigidbody>();
    body->SetUsingGravity(false);
    if (c.isTriggerOnMover) mover->GetComponent<BoxCollider>()->SetTrigger(true);

    // Across the zone and back again: two entries, and the mover is not slowed down.
    for (float speed : {2.0f, -2.0f}) {
        if (c.isMoverKinematic) {
            for (int frame = 0; frame < 90; ++frame) {
                mover->transform().Translate(Vec3(speed * FrameTime, 0, 0), Space::World);
                engine.Frame(FrameTime);
            }
        } else {
            body->SetVelocity(Vec3(speed, 0, 0));
            Run(3);
            EXPECT_NEAR(body->velocity().x, speed, 1e-4f);
        }
    }
    EXPECT_NEAR(mover->transform().position().x, -3.0f, 0.05f);
    EXPECT_EQ(LogOf(zone), (Entries{"trigger Mover", "trigger Mover"}));
    EXPECT_EQ(LogOf(mover), (Entries{"trigger Zone", "trigger Zone"}));
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerEntryTest,
                         ::testing::Values(TriggerCase{"DynamicThroughTrigger", false, false},
                                           TriggerCase{"DynamicTrigger", false, true},
                                           TriggerCase{"KinematicThroughTrigger", true, false},
                                           TriggerCase{"KinematicTrigger", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodyTouchingStaticSolidReportsNothing) {
    GameObject* wall = scene.Box("Wall", Vec3(0));
    GameObject* tool = scene.Body("Tool", Vec3(0.5f, 0, 0), true);
    Run(0.5f);
    EXPECT_TRUE(LogOf(wall).empty());
    EXPECT_TRUE(LogOf(tool).empty());
}

TEST_F(PhysicsTest, ContactBeginsOnTouchNotWithinTheContactMargin) {
    GameObject* zone = scene.Trigger("Zone", Vec3(0));
    // Sphere against box reports points out to the contact margin; box against box does not.
    GameObject* tool = scene.Object("Tool", Vec3(1.01f, 0, 0));
    tool->AddComponent<SphereCollider>();
    tool->AddComponent<Rigidbody>()->SetKinematic(true);
    Run(0.5f);
    EXPECT_TRUE(LogOf(zone).empty());
    tool->transform().SetPosition(Vec3(0.99f, 0, 0));
    Run(0.5f);
    EXPECT_EQ(LogOf(zone), (Entries{"trigger Tool"}));
}

TEST_F(PhysicsTest, IgnoringWorksBothWaysAndCanBeUndone) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(4, 1, 4));
    GameObject* box = scene.Body("Box", Vec3(0, 3, 0));
    auto* floorCollider = floor->GetComponent<BoxCollider>();
    auto* boxCollider = box->GetComponent<BoxCollider>();

    Physics::IgnoreCollision(*floorCollider, *boxCollider);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*boxCollider, *floorCollider));
    Run(1.5f);
    EXPECT_LT(box->transform().position().y, -2.0f);
    EXPECT_TRUE(LogOf(floor).empty());
    EXPECT_TRUE(LogOf(box).empty());

    // Undone, named the other way round: the box lands.
    Physics::IgnoreCollision(*boxCollider, *floorCollider, false);
    box->transform().SetPosition(Vec3(0, 3, 0));
    box->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    Run(2);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f);
    EXPECT_EQ(LogOf(floor), (Entries{"collision Box"}));
    EXPECT_EQ(LogOf(box), (Entries{"collision Floor"}));

    // Ignoring a pair that is resting together takes effect at once: the box drops through.
    Physics::IgnoreCollision(*boxCollider, *floorCollider);
    Run(1);
    EXPECT_LT(box->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, SeparatingAndTouchingAgainBeginsAgain) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(4, 1, 4));
    GameObject* box = scene.Body("Box", Vec3(0, 1.5f, 0));
    auto* body = box->GetComponent<Rigidbody>();
    Run(1);
    body->SetVelocity(Vec3(0, 6, 0));
    Run(2);
    EXPECT_EQ(LogOf(floor), (Entries{"collision Box", "collision Box"}));
    EXPECT_EQ(LogOf(box), (Entries{"collision Floor", "collision Floor"}));
}

struct RemovalCase {
    const char* name;
    bool isDestroyed;  // else deactivated
};
void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RemovedInFrameTest : public PhysicsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovedInFrameTest, NothingIsReportedForAnObjectRemovedEarlierInTheFrame) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(8, 1, 4));
    GameObject* left = scene.Body("Left", Vec3(-2, 2, 0));
    GameObject* right = scene.Body("Right", Vec3(2, 2, 0));
    // Both land in the same step; the first report removes the other box.
    floor->GetComponent<ContactLog>()->onContact = [&](GameObject& other) {
        GameObject* rest = &other == left ? right : left;
        if (GetParam().isDestroyed) {
            engine.Destroy(rest);
        } else {
            rest->SetActive(false);
        }
    };
    Entries boxReports;  // kept here: a destroyed box takes its own log with it
    for (GameObject* box : {left, right}) {
        box->GetComponent<ContactLog>()->onContact = [&boxReports,
                                                      name = box->name()](GameObject& other) {
            boxReports.push_back(name + " " + other.name());
        };
    }
    Run(2);
    ASSERT_EQ(LogOf(floor).size(), 1u);
    const std::string survivor = LogOf(floor)[0].substr(std::string("collision ").size());
    EXPECT_EQ(boxReports, (Entries{survivor + " Floor"}));
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovedInFrameTest,
                         ::testing::Values(RemovalCase{"Destroyed", true},
                                           RemovalCase{"Deactivated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DeactivatedObjectIsNeitherHitNorTouched) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(4, 1, 4));
    floor->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), 1).empty());

    GameObject* box = scene.Body("Box", Vec3(0, 2, 0));
    Run(1);
    EXPECT_LT(box->transform().position().y, -1.0f);
    EXPECT_TRUE(LogOf(box).empty());
    EXPECT_TRUE(LogOf(floor).empty());

    // Back on, it is there again, and a box overlapping it on its return begins a contact.
    box->transform().SetPosition(Vec3(0, 0.9f, 0));
    box->GetComponent<Rigidbody>()->SetVelocity(Vec3(0));
    floor->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(1.5f, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    Run(0.5f);
    EXPECT_EQ(LogOf(box), (Entries{"collision Floor"}));
}

TEST_F(PhysicsTest, RestingBodyWakesWhenItsSupportGoes) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(4, 1, 4));
    GameObject* box = scene.Body("Box", Vec3(0, 1.2f, 0));
    Run(4);
    ASSERT_TRUE(box->GetComponent<Rigidbody>()->isSleeping());
    floor->SetActive(false);
    Run(1);
    EXPECT_LT(box->transform().position().y, -1.0f);
}

// ----- bodies and transforms -----

TEST_F(PhysicsTest, KinematicChildFollowsMovedParentAndRayHitsItThere) {
    GameObject* slot = scene.Object("Slot", Vec3(0));
    GameObject* tool = scene.Body("Tool", Vec3(0, 1, 0), true, &slot->transform());
    RaycastHit hit;

    slot->transform().SetPosition(Vec3(5, 0, 0));
    // Queries see the move before any step.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, tool->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);

    Run(1);
    EXPECT_EQ(tool->transform().position(), Vec3(5, 1, 0));
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, tool->GetComponent<BoxCollider>());

    // Dragged by its slot, it pushes a dynamic box aside.
    GameObject* crate = scene.Body("Crate", Vec3(7, 1, 0));
    crate->GetComponent<Rigidbody>()->SetUsingGravity(false);
    for (int frame = 0; frame < 30; ++frame) {
        slot->transform().Translate(Vec3(0.1f, 0, 0), Space::World);
        engine.Frame(FrameTime);
    }
    EXPECT_GT(crate->transform().position().x, 8.4f);
    EXPECT_EQ(LogOf(crate), (Entries{"collision Tool"}));
}

TEST_F(PhysicsTest, StaticColliderFollowsMovesAndReparenting) {
    GameObject* left = scene.Object("Left", Vec3(-5, 0, 0));
    GameObject* right = scene.Object("Right", Vec3(5, 0, 0));
    GameObject* block = scene.Box("Block", Vec3(-5, 0, 0), Vec3(1), &left->transform());
    auto* collider = block->GetComponent<BoxCollider>();
    RaycastHit hit;

    left->transform().SetPosition(Vec3(-6, 0, 0));
    ASSERT_TRUE(Physics::Raycast(Vec3(-6, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, collider);

    block->transform().SetParent(&right->transform(), false);
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_FALSE(Physics::Raycast(Vec3(-6, 5, 0), Vec3(0, -1, 0), hit));

    // Scale and centre shape it: a unit box scaled by 2 and shifted up by half a unit.
    block->transform().SetLocalScale(Vec3(2));
    collider->SetCenter(Vec3(0, 0.5f, 0));
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodySwitchedToDynamicFallsAndWritesItsPoseUnderItsParent) {
    GameObject* slot = scene.Object("Slot", Vec3(2, 5, 0));
    slot->transform().SetEulerAngles(Vec3(0, 0, 90));
    GameObject* tool = scene.Body("Tool", Vec3(2, 6, 0), true, &slot->transform());
    GameObject* zone = scene.Trigger("Zone", Vec3(2, 6, 0), Vec3(3));
    auto* body = tool->GetComponent<Rigidbody>();
    Run(1);
    EXPECT_NEAR(tool->transform().position().y, 6.0f, 1e-5f);
    EXPECT_EQ(LogOf(zone), (Entries{"trigger Tool"}));

    body->SetKinematic(false);
    Run(1);
    // Free fall from rest for about a second (steps are whole; allow for the frame phase).
    const Vec3 position = tool->transform().position();
    EXPECT_NEAR(position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(position.y, 6.0f - 0.5f * Gravity, 0.4f);
    EXPECT_NEAR(body->velocity().y, -Gravity, 0.4f);
    EXPECT_EQ(tool->transform().parent(), &slot->transform());
    // Switching did not begin the trigger contact again; falling out of it ends it quietly.
    EXPECT_EQ(LogOf(zone), (Entries{"trigger Tool"}));
}

// Bodies sharing a parent write their poses under the parent's frame as it is at each step:
// moved and turned between steps, the parent carries them along, and they move on from there.
TEST_F(PhysicsTest, BodiesUnderAMovedParentWriteTheirPosesUnderItsNewFrame) {
    GameObject* holder = scene.Object("Holder", Vec3(0));
    Transform* parent = &holder->transform();
    GameObject* bodies[] = {scene.Body("A", Vec3(1, 0, 0), false, parent),
                            scene.Body("B", Vec3(-1, 0, 0), false, parent)};
    for (GameObject* body : bodies) {
        body->GetComponent<Rigidbody>()->SetUsingGravity(false);
        body->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 1, 0));
    }
    const float step = engine.time().fixedDeltaTime;
    physics.FixedStep(step);
    ExpectNear(bodies[0]->transform().position(), Vec3(1, step, 0));
    ExpectNear(bodies[1]->transform().position(), Vec3(-1, step, 0));

    holder->transform().SetPosition(Vec3(10, 0, 0));
    holder->transform().SetEulerAngles(Vec3(0, 0, 90));
    for (int i = 1; i <= 2; ++i) {
        physics.FixedStep(step);
        // Turned a quarter about Z, (x, y) goes to (-y, x); then the world velocity goes on.
        ExpectNear(bodies[0]->transform().position(), Vec3(10 - step, 1 + i * step, 0));
        ExpectNear(bodies[1]->transform().position(), Vec3(10 - step, -1 + i * step, 0));
    }
}

// A body awake but not moving leaves its transform untouched, so systems watching placements
// skip it; once it moves again, or the game moves it, both sides follow as before.
TEST_F(PhysicsTest, AnAwakeBodyThatDoesNotMoveIsNotWrittenBack) {
    GameObject* box = scene.Body("Box", Vec3(0, 5, 0));
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUsingGravity(false);
    const float step = engine.time().fixedDeltaTime;
    physics.FixedStep(step);
    const uint64_t still = box->transform().changeStamp();
    for (int i = 0; i < 5; ++i) physics.FixedStep(step);
    EXPECT_EQ(box->transform().changeStamp(), still);
    EXPECT_NEAR(box->transform().position().y, 5, 1e-6f);

    body->SetVelocity(Vec3(0, 1, 0));
    physics.FixedStep(step);
    EXPECT_GT(box->transform().changeStamp(), still);
    EXPECT_NEAR(box->transform().position().y, 5 + step, 1e-5f);

    // Moved by the game to where physics last put it, and stopped: still where it was set.
    body->SetVelocity(Vec3(0));
    physics.FixedStep(step);
    box->transform().SetPosition(Vec3(2, 5, 0));
    physics.FixedStep(step);
    physics.FixedStep(step);
    EXPECT_NEAR(box->transform().position().x, 2, 1e-6f);
}

// A body leaving on its own hands its colliders back as static ones; a body destroyed with its
// object takes them along.
TEST_F(PhysicsTest, ColliderOfARemovedBodyStaysOnlyWhileItsObjectDoes) {
    GameObject* kept = scene.Body("Kept", Vec3(0, 5, 0));
    GameObject* gone = scene.Body("Gone", Vec3(0, 10, 0));
    const Ray down{Vec3(0, 20, 0), Vec3(0, -1, 0)};
    engine.Destroy(kept->GetComponent<Rigidbody>());
    engine.Destroy(gone);
    engine.Frame(FrameTime);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider, kept->GetComponent<BoxCollider>());
    const float height = kept->transform().position().y;
    Run(0.5f);
    EXPECT_EQ(kept->transform().position().y, height) << "static now: it no longer falls";
}

// Removing a second body hands back its own colliders only: the first one's collider, static
// since, keeps its contacts, so what rests on it is not reported touching it again.
TEST_F(PhysicsTest, RemovingABodyLeavesTheCollidersOfEarlierRemovalsAlone) {
    GameObject* support = scene.Body("Support", Vec3(0, 0, 0));
    engine.Destroy(support->GetComponent<Rigidbody>());
    engine.Frame(FrameTime);
    GameObject* resting = scene.Body("Resting", Vec3(0, 1.2f, 0));
    Run(0.5f);
    ASSERT_EQ(LogOf(resting), Entries{"collision Support"});

    GameObject* elsewhere = scene.Body("Elsewhere", Vec3(10, 0, 0));
    engine.Frame(FrameTime);
    engine.Destroy(elsewhere->GetComponent<Rigidbody>());
    Run(0.5f);
    EXPECT_EQ(LogOf(resting), Entries{"collision Support"});
}

TEST_F(PhysicsTest, SettingADynamicBodysPositionTeleportsIt) {
    GameObject* box = scene.Body("Box", Vec3(0, 20, 0));
    auto* body = box->GetComponent<Rigidbody>();
    Run(0.5f);
    box->transform().SetPosition(Vec3(3, 10, 0));
    body->SetVelocity(Vec3(1, 2, 0));
    const float step = engine.time().fixedDeltaTime;
    physics.FixedStep(step);
    // One step from the new place with the velocity as set (gravity acts on the velocity first).
    const float vy = 2 - Gravity * step;
    EXPECT_NEAR(box->transform().position().x, 3 + 1 * step, 1e-5f);
    EXPECT_NEAR(box->transform().position().y, 10 + vy * step, 1e-5f);
    EXPECT_NEAR(body->velocity().y, vy, 1e-5f);
}

TEST_F(PhysicsTest, RelativeTorqueChangesSpinAboutOwnAxesWhateverTheMass) {
    for (float mass : {0.1f, 50.0f}) {
        GameObject* box = scene.Body("Box", Vec3(0, 0, 10 * mass));
        box->transform().SetEulerAngles(Vec3(0, 90, 0));
        auto* body = box->GetComponent<Rigidbody>();
        body->SetUsingGravity(false);
        body->SetMass(mass);
        body->SetMaxAngularVelocity(0);  // uncapped, to see the whole change
        body->AddRelativeTorque(Vec3(0, 0, 10));
        body->AddRelativeTorque(Vec3(0, 0, 5));
        // The local forward axis of a body turned 90 degrees about Y is world X.
        const Vec3 spin = body->angularVelocity();
        EXPECT_NEAR(spin.x, 15.0f, 1e-4f) << mass;
        EXPECT_NEAR(spin.y, 0.0f, 1e-4f) << mass;
        EXPECT_NEAR(spin.z, 0.0f, 1e-4f) << mass;
    }
}

// Turning is capped at 7 rad/s by default, both when set and when a contact spins the body up.
TEST_F(PhysicsTest, SpinIsCappedAtTheBodysMaximum) {
    GameObject* box = scene.Body("Box", Vec3(0, 0, 0));
    auto* body = box->GetComponent<Rigidbody>();
    body->SetUsingGravity(false);
    body->AddRelativeTorque(Vec3(0, 0, 50));
    EXPECT_NEAR(glm::length(body->angularVelocity()), 7.0f, 1e-4f);
    body->SetMaxAngularVelocity(3);
    EXPECT_NEAR(body->angularVelocity().z, 3.0f, 1e-4f);
    // A glancing hit from a fast body would spin it up; the step keeps it within the cap.
    GameObject* hammer = scene.Body("Hammer", Vec3(-3, 0.45f, 0));
    hammer->GetComponent<Rigidbody>()->SetUsingGravity(false);
    hammer->GetComponent<Rigidbody>()->SetVelocity(Vec3(40, 0, 0));
    for (int i = 0; i < 20; ++i) {
        engine.Frame(FrameTime);
        EXPECT_LE(glm::length(body->angularVelocity()), 3.0f + 1e-3f);
    }
}

// A tool of two tips side by side, one body; the body is added after its colliders.
GameObject* TwoTipTool(SceneBuilder& scene, const Vec3& position) {
    GameObject* tool = scene.Object("Tool", position);
    scene.Box("LeftTip", position + Vec3(-1, 0, 0), Vec3(1), &tool->transform());
    scene.Box("RightTip", position + Vec3(1, 0, 0), Vec3(1), &tool->transform());
    tool->AddComponent<Rigidbody>();
    return tool;
}

GameObject& Child(GameObject* object, const char* name) {
    return object->transform().Find(name)->gameObject();
}

TEST_F(PhysicsTest, CompoundContactNamesTheColliderThatTouched) {
    GameObject* pillar = scene.Box("Pillar", Vec3(1, 0, 0), Vec3(0.5f, 1, 0.5f));
    GameObject* tool = TwoTipTool(scene, Vec3(0, 2, 0));
    GameObject& leftTip = Child(tool, "LeftTip");
    GameObject& rightTip = Child(tool, "RightTip");
    auto* rightCollider = rightTip.GetComponent<BoxCollider>();
    EXPECT_EQ(rightCollider->attachedRigidbody(), tool->GetComponent<Rigidbody>());
    Run(0.5f);

    EXPECT_EQ(LogOf(pillar), (Entries{"collision RightTip"}));
    EXPECT_EQ(LogOf(&rightTip), (Entries{"collision Pillar"}));
    EXPECT_TRUE(LogOf(&leftTip).empty());
    EXPECT_TRUE(LogOf(tool).empty());
    EXPECT_EQ(pillar->GetComponent<ContactLog>()->collisions.at(0).collider, rightCollider);
    // The tips move as one body.
    EXPECT_LT(tool->transform().position().y, 2.0f);
    EXPECT_NEAR(glm::distance(rightTip.transform().position(), leftTip.transform().position()),
                2.0f, 1e-3f);
}

TEST_F(PhysicsTest, IgnoringOneColliderOfACompoundLeavesTheOthers) {
    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(8, 1, 4));
    GameObject* tool = TwoTipTool(scene, Vec3(0, 1.5f, 0));
    GameObject& leftTip = Child(tool, "LeftTip");
    GameObject& rightTip = Child(tool, "RightTip");
    Physics::IgnoreCollision(*floor->GetComponent<BoxCollider>(),
                             *rightTip.GetComponent<BoxCollider>());
    Run(0.5f);
    // The left tip lands on the floor while the right one sinks into it and the tool tips over.
    EXPECT_GT(leftTip.transform().position().y, 0.9f);
    EXPECT_LT(rightTip.transform().position().y, leftTip.transform().position().y - 0.3f);
    EXPECT_EQ(LogOf(floor), (Entries{"collision LeftTip"}));
}

TEST_F(PhysicsTest, CollidersChangeHandsWhenMovedUnderOrOutFromUnderABody) {
    GameObject* tool = TwoTipTool(scene, Vec3(0, 5, 0));
    auto* body = tool->GetComponent<Rigidbody>();
    body->SetUsingGravity(false);
    GameObject* handle = scene.Box("Handle", Vec3(0, 6, 0));
    EXPECT_EQ(handle->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);

    handle->transform().SetParent(&tool->transform());
    GameObject& leftTip = Child(tool, "LeftTip");
    leftTip.transform().SetParent(nullptr);
    body->SetUsingGravity(true);
    Run(0.5f);
    EXPECT_EQ(handle->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_EQ(leftTip.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The handle fell with the tool; the tip left behind stays where it was.
    EXPECT_NEAR(handle->transform().position().y - tool->transform().position().y, 1.0f, 1e-3f);
    EXPECT_LT(tool->transform().position().y, 4.0f);
    EXPECT_EQ(leftTip.transform().position(), Vec3(-1, 5, 0));

    // Without its rigidbody the tool's colliders are static where they stand.
    body->SetEnabled(false);
    const float restY = tool->transform().position().y;
    Run(0.5f);
    EXPECT_EQ(tool->transform().position().y, restY);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, handle->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
}

// ----- layers -----

TEST_F(PhysicsTest, LayersComeFromTheProjectWithTheirCollisionMatrix) {
    Layers layers;
    const int ghost = layers.Add("Ghost");
    layers.Add("CellTool");
    physics.ConfigureLayers(layers, CollisionMatrix{{{0, ghost}}});
    EXPECT_FALSE(physics.LayersCollide(0, ghost));
    EXPECT_FALSE(physics.LayersCollide(ghost, 0));
    EXPECT_TRUE(physics.LayersCollide(ghost, ghost));
    EXPECT_EQ(Physics::GetMask({"CellTool", "Ghost"}), 0b110u);
    EXPECT_EQ(Physics::NameToLayer("CellTool"), 2);

    GameObject* floor = scene.Box("Floor", Vec3(0), Vec3(4, 1, 4));
    GameObject* ghostBox = scene.Body("GhostBox", Vec3(-1, 2, 0));
    ghostBox->SetLayer(ghost);
    GameObject* box = scene.Body("Box", Vec3(1, 2, 0));
    Run(1.5f);
    EXPECT_LT(ghostBox->transform().position().y, -1.0f);
    EXPECT_NEAR(box->transform().position().y, 1.0f, 0.05f);
    EXPECT_TRUE(LogOf(ghostBox).empty());
    EXPECT_EQ(LogOf(floor), (Entries{"collision Box"}));
}

TEST_F(PhysicsTest, ANewMatrixReplacesTheOldOne) {
    Layers layers;
    const int ghost = layers.Add("Ghost");
    physics.ConfigureLayers(layers, CollisionMatrix{{{ghost, ghost}}});
    EXPECT_FALSE(physics.LayersCollide(ghost, ghost));
    physics.ConfigureLayers(layers, {});
    EXPECT_TRUE(physics.LayersCollide(ghost, ghost));
    EXPECT_TRUE(physics.LayersCollide(0, ghost));
}

// ----- queries -----

TEST_F(PhysicsTest, RaycastFindsTheNearestAndRaycastAllFindsEvery) {
    Layers layers;
    const int far = layers.Add("Far");
    physics.ConfigureLayers(layers, {});
    GameObject* near = scene.Box("Near", Vec3(3, 0, 0));
    near->transform().SetLocalScale(Vec3(2));
    GameObject* middle = scene.Trigger("Middle", Vec3(6, 0, 0));
    GameObject* distant = scene.Box("Distant", Vec3(500, 0, 0), Vec3(1), nullptr, far);
    const Ray ray{Vec3(0), Vec3(2, 0, 0)};  // not a unit direction: distances are still world units

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    auto names = [](const std::vector<RaycastHit>& hits) {
        std::set<std::string> found;
        for (const RaycastHit& h : hits) found.insert(h.collider->gameObject().name());
        return found;
    };
    EXPECT_EQ(names(Physics::RaycastAll(ray)),
              (std::set<std::string>{"Near", "Middle", "Distant"}));
    EXPECT_EQ(names(Physics::RaycastAll(ray, 6)), (std::set<std::string>{"Near", "Middle"}));
    EXPECT_FALSE(Physics::Raycast(ray, hit, 1.5f));

    // Masks pick layers; queries see triggers; long rays keep their precision.
    // A static collider's new layer counts from its next move.
    near->SetLayer(far);
    near->transform().SetPosition(near->transform().position());
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, Physics::GetMask({"Default"})));
    EXPECT_EQ(hit.collider, middle->GetComponent<BoxCollider>());
    near->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Physics::GetMask({"Far"})));
    EXPECT_EQ(hit.collider, distant->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 499.5f, 1e-3f);

    // A ray that starts inside a collider does not hit it.
    near->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, middle->GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, OverlapSphereIncludesTriggersAndRespectsTheMask) {
    Layers layers;
    const int other = layers.Add("Other");
    physics.ConfigureLayers(layers, {});
    scene.Box("Solid", Vec3(1.2f, 0, 0));
    scene.Trigger("Trigger", Vec3(-1.4f, 0, 0));
    scene.Box("OtherLayer", Vec3(0, 1.3f, 0), Vec3(1), nullptr, other);
    scene.Box("Beyond", Vec3(0, 0, 1.6f));
    GameObject* tool = scene.Object("Tool", Vec3(0, -1.2f, 0));
    scene.Box("TipA", Vec3(-0.3f, -1.2f, 0), Vec3(0.5f), &tool->transform());
    scene.Box("TipB", Vec3(0.3f, -1.2f, 0), Vec3(0.5f), &tool->transform());
    tool->AddComponent<Rigidbody>()->SetKinematic(true);

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> found;
        for (const Collider* c : colliders) found.push_back(c->gameObject().name());
        std::sort(found.begin(), found.end());
        return found;
    };
    const Vec3 center(0);
    EXPECT_EQ(names(Physics::OverlapSphere(center, 1, Physics::GetMask({"Default"}))),
              (Entries{"Solid", "TipA", "TipB", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere(center, 1)),
              (Entries{"OtherLayer", "Solid", "TipA", "TipB", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere(center, 1, Physics::GetMask({"Other"}))),
              (Entries{"OtherLayer"}));
    EXPECT_EQ(names(Physics::OverlapSphere(center, 0.5f)), Entries{});
}

TEST(PlaneTest, RayMeetsPlaneInFrontOnly) {
    const Plane plane(Vec3(0, 0, 2), Vec3(0, 0, 3));
    float enter = -1;
    ASSERT_TRUE(plane.Raycast(Ray{Vec3(1, 2, -1), Vec3(0, 0, 1)}, enter));
    EXPECT_FLOAT_EQ(enter, 4);
    EXPECT_FALSE(plane.Raycast(Ray{Vec3(1, 2, -1), Vec3(1, 0, 0)}, enter));
    EXPECT_EQ(enter, 0);
    EXPECT_FALSE(plane.Raycast(Ray{Vec3(1, 2, 5), Vec3(0, 0, 1)}, enter));
    EXPECT_FLOAT_EQ(enter, -2);
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint(Vec3(7, 7, 1)), -2);
}

// ----- content -----

TEST_F(PhysicsTest, ComponentTypesAreRegisteredForContent) {
    TypeRegistry types;
    RegisterPhysicsTypes(types);
    std::unique_ptr<Component> made = types.CreateComponent("BoxCollider");
    ASSERT_TRUE(made);
    std::vector<std::string> errors;
    ReadContext ctx(errors, "block.json", &types);
    const ComponentType* type = types.FindComponent("BoxCollider");
    types.ReadFields(*type, type->toObject(made.get()),
                     nlohmann::ordered_json::parse(
                         R"({"center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true})"),
                     ctx, true);
    EXPECT_TRUE(errors.empty());
    const auto& box = static_cast<const BoxCollider&>(*made);
    EXPECT_EQ(box.center(), Vec3(0, 1, 0));
    EXPECT_EQ(box.size(), Vec3(2, 3, 4));
    EXPECT_TRUE(box.isTrigger());

    EXPECT_EQ(types.DumpFields(*types.CreateComponent("SphereCollider")).dump(),
              R"({"center":[0,0,0],"isTrigger":false,"radius":0.5})");
    EXPECT_EQ(types.DumpFields(*types.CreateComponent("Rigidbody")).dump(),
              R"({"mass":1,"isKinematic":false,"isUsingGravity":true,"isContinuous":false,)"
              R"("maxAngularVelocity":7,)"
              R"("linearFactor":[1,1,1],"angularFactor":[1,1,1]})");
    EXPECT_EQ(types.CreateComponent("Collider"), nullptr);
}

// ----- determinism -----

// A small game-like scene: boxes thrown into a field of blocks that bounce them back up on every
// contact, as the mining tools do. Returns every body's pose after every frame.
std::vector<float> RecordTrajectories(uint32_t seed) {
    Engine engine(EngineConfig{seed});
    PhysicsWorld physics(engine);
    SceneBuilder scene(engine);
    for (int x = -3; x <= 3; ++x) {
        for (int y = -6; y <= -1; ++y) {
            if ((x + y) % 2 == 0) scene.Box("Block", Vec3(x, y * 1.5f, 0));
        }
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject* tool = scene.Body("Tool", Vec3(-2.5f + i, 2, 0));
        auto* body = tool->GetComponent<Rigidbody>();
        body->SetVelocity(Vec3(engine.random().Range(-2.0f, 2.0f), 0, 0));
        tool->GetComponent<ContactLog>()->onContact = [&engine, tool, body](GameObject& other) {
            if (other.name() != "Block") return;
            tool->transform().SetPosition(other.transform().position() + Vec3(0, 0.5f, 0));
            body->SetVelocity(Vec3(0, engine.random().Range(5.0f, 5.5f), 0));
            body->AddRelativeTorque(Vec3(0, 0, engine.random().Range(10.0f, 50.0f)));
        };
        bodies.push_back(body);
    }
    std::vector<float> poses;
    for (int frame = 0; frame < 150; ++frame) {
        engine.Frame(FrameTime);
        for (Rigidbody* body : bodies) {
            const Vec3 p = body->transform().position();
            const Quat q = body->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return poses;
}

TEST(PhysicsDeterminismTest, SameSceneSeedAndFrameTimesGiveIdenticalTrajectories) {
    const std::vector<float> first = RecordTrajectories(7);
    const std::vector<float> second = RecordTrajectories(7);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);  // bit for bit
    EXPECT_FALSE(first == RecordTrajectories(8));
}

}  // namespace
