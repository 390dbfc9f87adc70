// Conversions between the engine's glm types and Bullet's (private to engine/physics).
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine::detail {

inline btVector3 ToBullet(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBullet(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
// Bullet's constructor takes the scalar part last, hence x, y, z, w.
inline btQuaternion ToBullet(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
// The scalar part goes first here, so no rotation arrives as Quat(1, 0, 0, 0). Passing the parts
// in Bullet's order would still compile but give a different rotation.
inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace engine::detail
