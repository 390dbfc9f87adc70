/*
 * Converts between Euler angles, quaternions and matrices under one convention, R = Ry * Rx * Rz:
 * QuatFromEuler builds that product and EulerFromQuat solves it from the matrix entries.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 after the addition; this
    // brings it back to 0.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Matrix of R = Ry * Rx * Rz; read the angles back from its entries.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // The entries read here all carry a factor cos(x), which vanishes near 90 degrees; the limit
    // lies at about 89.2.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat QuatAngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Mat4 ComposeTrs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns applies the scale before the rotation, along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

}  // namespace engine
