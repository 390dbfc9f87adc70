// One object in the Bullet world (private to engine/physics): a standalone collider (static, or a
// rigidbody's trigger) or the solid part of a rigidbody, with what the filters need to know.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/BodyPool.h"

namespace engine::detail {

struct ColliderProxy;
struct BodyProxy;

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

struct WorldObject {
    PooledBody body;
    std::unique_ptr<btCompoundShape> compound;  // set when the shape is a compound of colliders
    std::vector<ColliderProxy*> members;        // by compound child index; one when standalone
    BodyProxy* owner = nullptr;                 // the rigidbody; null for a static collider
    BodyKind kind = BodyKind::Static;
    bool isTrigger = false;
    bool isInWorld = false;
    uint32_t layerBits = 0;    // the members' layers
    uint32_t collideBits = 0;  // the layers any member collides with

    // The collider that a contact point or ray hit names by its compound child index.
    ColliderProxy* Member(int childIndex) const {
        if (members.size() == 1) return members[0];
        if (childIndex < 0 || childIndex >= static_cast<int>(members.size())) return nullptr;
        return members[childIndex];
    }
    static WorldObject* Of(const btCollisionObject* object) {
        return static_cast<WorldObject*>(object->getUserPointer());
    }
};

}  // namespace engine::detail
