/*
 * Forwards static calls from game code to the current PhysicsWorld and holds no state of its own.
 * Each call looks the world up afresh through World(), so it follows whichever world is current.
 * Without a world the call asserts, and where asserts are compiled out it returns an empty result
 * instead.
 */
#include "engine/physics/Physics.h"

#include <cassert>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Can return null when NDEBUG removes the assert, which is why each caller still tests the
// pointer.
PhysicsWorld* World() {
    PhysicsWorld* world = PhysicsWorld::Current();
    assert(world && "physics queries need a PhysicsWorld");
    return world;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    // Packs the ray and uses the other overload, so both give the same answer.
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* world = World();
    // Without a world this returns false and leaves hit untouched, so read hit only after true.
    return world && world->Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* world = World();
    return world ? world->RaycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius,
                                              uint32_t layerMask) {
    PhysicsWorld* world = World();
    return world ? world->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (PhysicsWorld* world = World()) world->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* world = World();
    return world && world->IsIgnoringCollision(a, b);
}

uint32_t Physics::GetMask(std::initializer_list<std::string_view> layerNames) {
    PhysicsWorld* world = World();
    // A mask of 0 has no layer bits set, so it selects no layers.
    return world ? world->layers().Mask(layerNames) : 0;
}

int Physics::NameToLayer(std::string_view layerName) {
    PhysicsWorld* world = World();
    return world ? world->layers().IndexOf(layerName) : -1;
}

}  // namespace engine
