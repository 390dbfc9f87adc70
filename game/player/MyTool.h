// Static helpers of the player subsystem: 3-vectors built from the components of two others, so
// that callers can keep some axes of a position and take the rest from a target.
#pragma once

#include "engine/core/Math.h"

namespace game {

class MyTool {
  public:
    // (current.x, current.y, current.z + x)
    static engine::Vec3 Vector3AddZ(const engine::Vec3& current, float x) {
        return {current.x, current.y, current.z + x};
    }
    // Keeps current's x; y and z from target.
    static engine::Vec3 Vector3LockX(const engine::Vec3& current, const engine::Vec3& target) {
        return {current.x, target.y, target.z};
    }
    // Keeps current's x and z; y from target.
    static engine::Vec3 Vector3LockXZ(const engine::Vec3& current, const engine::Vec3& target) {
        return {current.x, target.y, current.z};
    }
    // Keeps current's y; x and z from target.
    static engine::Vec3 Vector3LockY(const engine::Vec3& current, const engine::Vec3& target) {
        return {target.x, current.y, target.z};
    }
    // Keeps current's z; x and y from target.
    static engine::Vec3 Vector3LockZ(const engine::Vec3& current, const engine::Vec3& target) {
        return {target.x, target.y, current.z};
    }
};

}  // namespace game
