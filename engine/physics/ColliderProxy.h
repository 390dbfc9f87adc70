// A collider's presence in the Bullet world (private to engine/physics): its shape, where it
// sits, and what the last sync saw of its transform.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldObject.h"

namespace engine::detail {

struct ColliderProxy {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;
    ShapeSize size;                           // what `shape` was built with
    WorldObject* object = nullptr;            // the world object holding the collider
    std::unique_ptr<WorldObject> standalone;  // the collider's own object, when it stands alone
    int layer = 0;
    // Pose of the shape in its body's frame (compound members).
    Vec3 childPosition{0, 0, 0};
    Quat childRotation{1, 0, 0, 0};
    size_t ownIndex = 0;         // position in the world's list of colliders
    size_t standaloneIndex = 0;  // position in the world's list of standalones
};

}  // namespace engine::detail
