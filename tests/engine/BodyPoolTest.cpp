// The pool of Bullet bodies: the fields that Bullet's passes over every object read start a cache
// line in every body, and the bodies' lines spread over all of a cache's sets.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/physics/BodyPool.h"

using engine::detail::BodyPool;

namespace {

TEST(BodyPoolTest, EveryBodysHotFieldsStartACacheLine) {
    BodyPool pool;
    std::vector<btRigidBody*> bodies;
    // More than one chunk's worth, with a slot given back and taken again.
    for (int i = 0; i < 300; ++i) {
        bodies.push_back(
            pool.Create(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)));
    }
    pool.Release(bodies[7]);
    bodies[7] = pool.Create(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, nullptr));
    std::set<uintptr_t> pageLines;  // where in a 4 KiB page each hot line falls
    for (btRigidBody* body : bodies) {
        const uintptr_t hot = reinterpret_cast<uintptr_t>(body) + BodyPool::HotFieldsOffset();
        EXPECT_EQ(hot % BodyPool::LineBytes, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(body) % alignof(btRigidBody), 0u);
        pageLines.insert(hot % 4096 / BodyPool::LineBytes);
    }
    EXPECT_EQ(pageLines.size(), 4096 / BodyPool::LineBytes);
    for (btRigidBody* body : bodies) pool.Release(body);
}

}  // namespace
