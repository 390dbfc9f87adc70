// Vector, quaternion and matrix types (glm), and the engine's rotation conventions: Euler angles in
// degrees, applied Z first, then X, then Y, so a yaw about Y never tilts a roll about Z.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline Quat IdentityQuat() {
    return Quat(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat QuatFromEuler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);
// Rotation of `degrees` about `axis` (normalised here).
Quat QuatAngleAxis(float degrees, const Vec3& axis);

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
