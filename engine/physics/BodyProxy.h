// A rigidbody's presence in the Bullet world (private to engine/physics): its solid part (one
// world object holding its solid colliders) and its triggers, which stand alone and follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldObject.h"

namespace engine::detail {

struct BodyProxy {
    Rigidbody* rigidbody = nullptr;
    WorldObject solid;
    std::vector<ColliderProxy*> triggers;
    uint64_t stamp = 0;  // the transform's change stamp after the last sync or write-back
    // The pose last written back to the transform and the transform's stamp right after: while
    // both still hold, the transform already shows the body and needs no write.
    btTransform writtenPose = btTransform::getIdentity();
    uint64_t writtenStamp = 0;
    Vec3 velocityBeforeStep{0, 0, 0};
    size_t ownIndex = 0;  // position in the world's list of bodies

    BodyKind kind() const {
        return rigidbody->isKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    }
};

}  // namespace engine::detail
