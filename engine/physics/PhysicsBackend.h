// The Bullet objects behind a PhysicsWorld (private to engine/physics), built in dependency order.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BodyPool.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/PhysicsSolver.h"

namespace engine::detail {

struct PhysicsBackend {
    PhysicsBackend()
        : dispatcher(&configuration, filter),
          world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Objects at rest keep their bounds; the world updates the bounds of what it moves.
        world.setForceUpdateAllAabbs(false);
    }

    // First, so that Bullet's allocations for the members below already go to its heap.
    struct HeapRoute {
        HeapRoute() { BulletHeap::Install(); }
    } heapRoute;
    BodyPool bodyPool;
    CollisionFilter filter;
    ContactTracker contacts;
    btDefaultCollisionConfiguration configuration;
    FilteringDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PhysicsSolver solver;
    btDiscreteDynamicsWorld world;
};

}  // namespace engine::detail
