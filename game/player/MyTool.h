// Static helpers of the player subsystem: 3-vectors built from the components of two others, so
// that callers can keep some axes of a position and take the rest from a target; and look checks
// between an observer and an object it looks at (facing angle, line of sight, angle limits).
// Angles are in degrees.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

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

    // True when `look` lies within `minAngle` degrees (the largest angle accepted) of where
    // `current` faces, measured between the level orientations along the two directions.
    static bool CheckLook(const engine::Transform& current, const engine::Transform& look,
                          float minAngle);
    // True when no collider on the layers of `blockLayerMask` lies on the straight line from
    // `current` to `look`; a collider of `look` itself on those layers counts as a block.
    static bool CheckLookBlocked(const engine::Transform& current, const engine::Transform& look,
                                 uint32_t blockLayerMask);
    // True when the direction to `look` lies within +-limitV vertically and +-limitH
    // horizontally of `current`'s parent, or of the world axes when `current` has no parent.
    static bool CheckLookLimit(const engine::Transform& current, const engine::Transform& look,
                               float limitH, float limitV);
    // True when the cosine of the angle between `current`'s forward axis and the direction to
    // `look` is above `minAngle` (0: anything in front; 0.5: within 60 degrees).
    static bool CheckLookForvard(const engine::Transform& current, const engine::Transform& look,
                                 float minAngle);
    // The direction to `look` as Euler angles, each in [-180, 180], less those of `current`'s
    // parent (the differences are not wrapped again). X is positive when looking down.
    static engine::Vec3 GetInspectorAngle(const engine::Transform& current,
                                          const engine::Transform& look);

  private:
    // The unit direction from `current` to `look`; zero when they are 0.00001 or less apart.
    static engine::Vec3 Direction(const engine::Transform& current, const engine::Transform& look);
    // The Euler angles, each in [0, 360), of the orientation that faces along `direction` with
    // its up axis as near the world up as it can be (zero roll); no rotation for zero.
    static engine::Vec3 LookEuler(const engine::Vec3& direction);
    // `degrees` brought into [-180, 180].
    static float WrapAngle(float degrees);
    static engine::Vec3 WrapAngles(const engine::Vec3& degrees);
    // The wrapped Euler angles of the parent's world rotation; zero without a parent.
    static engine::Vec3 ParentAngles(const engine::Transform& current);
    // True when `value` lies in [-limit, limit]; never for a negative limit.
    static bool IsWithin(float value, float limit);
};

}  // namespace game
