/*
 * Checks how transforms turn Euler angles into rotations, combine a parent's placement with a
 * child's, and report changes to a log. The placement tests set values in local or world space and
 * read them back in either, so a wrong conversion shows as a shifted position. The log test is one
 * continuous story: Take empties the log, and later steps rely on what was watched and read
 * before.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TransformChangeLog.h"

using namespace engine;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 60}, {0, 0, 180}, {10, 200, 300}};
    for (const Vec3& euler : cases) {
        const Quat q = QuatFromEuler(euler);
        const Quat back = QuatFromEuler(EulerFromQuat(q));
        // Different angles can describe one rotation, so rotations are compared, not angles. q and
        // -q are the same turn, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << euler.x << "," << euler.y;
    }
    // Fixes the direction of positive yaw: 90 degrees about Y takes +Z to +X.
    ExpectNear(QuatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
}

TEST(TransformTest, WorldPlacementFollowsParent) {
    Engine engine;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetPosition({0, 5, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 2});
    // Scale applies first, then rotation, then position: (1,0,0) becomes (2,0,0), then (0,2,0),
    // then (0,7,0).
    ExpectNear(child->transform().position(), {0, 7, 0});
    child->transform().SetPosition({3, 3, 3});
    ExpectNear(child->transform().position(), {3, 3, 3});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
}

TEST(TransformTest, ReparentingKeepsWorldPlacementUnlessAskedNot) {
    Engine engine;
    GameObject* a = engine.CreateObject("a");
    GameObject* b = engine.CreateObject("b");
    GameObject* c = engine.CreateObject("c");
    a->transform().SetPosition({10, 0, 0});
    c->transform().SetPosition({1, 2, 3});
    c->transform().SetParent(&a->transform());
    ExpectNear(c->transform().position(), {1, 2, 3});
    ExpectNear(c->transform().localPosition(), {-9, 2, 3});
    // With false the local values stay and the world position may jump. Since b is at the origin,
    // both now read (-9,2,3).
    c->transform().SetParent(&b->transform(), false);
    ExpectNear(c->transform().localPosition(), {-9, 2, 3});
    ExpectNear(c->transform().position(), {-9, 2, 3});
    EXPECT_EQ(c->transform().parent(), &b->transform());
    EXPECT_EQ(a->transform().childCount(), 0);
}

}  // namespace

// The change log lists each watched transform once per change since the last take, whether it
// moved itself or with a parent, and forgets what is unwatched or destroyed.
TEST(TransformChangeLogTest, ListsWatchedTransformsThatChangedOnce) {
    Engine engine;
    TransformChangeLog log;
    GameObject* parent = engine.CreateObject("parent");
    GameObject* watched = engine.CreateObject("watched", &parent->transform());
    GameObject* other = engine.CreateObject("other");
    log.Watch(watched->transform());
    // Watches are counted: this second one adds no second entry to Take, but it takes two Unwatch
    // calls to end.
    log.Watch(watched->transform());
    using List = std::vector<Transform*>;
    const List self{&watched->transform()};

    watched->transform().SetLocalPosition({1, 0, 0});
    watched->transform().SetLocalPosition({2, 0, 0});
    other->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(log.Take(), self);
    EXPECT_EQ(log.Take(), List{});

    // A watcher reads what it took; a change after that is listed again.
    (void)watched->transform().position();
    parent->transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(log.Take(), self);

    (void)watched->transform().position();
    log.Unwatch(watched->transform());  // still watched once
    watched->transform().SetLocalPosition({3, 0, 0});
    EXPECT_EQ(log.Take(), self);
    log.Unwatch(watched->transform());
    watched->transform().SetLocalPosition({4, 0, 0});
    EXPECT_EQ(log.Take(), List{});

    log.Watch(other->transform());
    // This change is pending when its object is destroyed, and the later Take must not hand out
    // that pointer.
    other->transform().SetLocalPosition({2, 0, 0});
    engine.Destroy(other);
    engine.Frame(1.0f / 30);
    EXPECT_EQ(log.Take(), List{});
}
