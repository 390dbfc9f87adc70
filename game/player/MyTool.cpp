#include "game/player/MyTool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace game {

namespace {
// Positions this close count as the same point: there is no direction between them.
constexpr float SamePoint = 0.00001f;
// Orientations this close (as the cosine of half their angle) count as the same.
constexpr float SameOrientation = 0.999999f;
constexpr float DegreesPerRadian = 57.29578f;

float Wrap360(float degrees) {
    const float wrapped = degrees - std::floor(degrees / 360.0f) * 360.0f;
    return wrapped >= 360.0f ? wrapped - 360.0f : wrapped;
}
}  // namespace

bool MyTool::CheckLook(const engine::Transform& current, const engine::Transform& look,
                       float minAngle) {
    const engine::Quat facing = engine::QuatFromEuler(LookEuler(current.forward()));
    const engine::Quat toward = engine::QuatFromEuler(LookEuler(Direction(current, look)));
    const float c = std::min(std::abs(glm::dot(facing, toward)), 1.0f);
    const float angle = c > SameOrientation ? 0.0f : 2.0f * std::acos(c) * DegreesPerRadian;
    return angle <= minAngle;
}

bool MyTool::CheckLookBlocked(const engine::Transform& current, const engine::Transform& look,
                              uint32_t blockLayerMask) {
    const engine::Vec3 offset = look.position() - current.position();
    const float distance = glm::length(offset);
    // No line to block: the two stand on the same point.
    if (!(distance > 0)) return true;
    engine::RaycastHit hit;
    return !engine::Physics::Raycast(current.position(), offset, hit, distance, blockLayerMask);
}

bool MyTool::CheckLookLimit(const engine::Transform& current, const engine::Transform& look,
                            float limitH, float limitV) {
    const engine::Vec3 toward = WrapAngles(LookEuler(Direction(current, look)));
    const engine::Vec3 parent = ParentAngles(current);
    const float vertical = toward.x - parent.x;
    const float horizontal = toward.y - parent.y;
    return IsWithin(vertical, limitV) && IsWithin(horizontal, limitH);
}

bool MyTool::CheckLookForvard(const engine::Transform& current, const engine::Transform& look,
                              float minAngle) {
    return glm::dot(Direction(current, look), current.forward()) > minAngle;
}

engine::Vec3 MyTool::GetInspectorAngle(const engine::Transform& current,
                                       const engine::Transform& look) {
    return WrapAngles(LookEuler(Direction(current, look))) - ParentAngles(current);
}

engine::Vec3 MyTool::Direction(const engine::Transform& current, const engine::Transform& look) {
    const engine::Vec3 offset = look.position() - current.position();
    const float distance = glm::length(offset);
    return distance > SamePoint ? offset / distance : engine::Vec3(0);
}

engine::Vec3 MyTool::LookEuler(const engine::Vec3& direction) {
    // Built from the angles rather than from a look-at matrix, which has no answer straight up
    // or down; here those give a level heading of 0.
    const float length = glm::length(direction);
    if (!(length > 0)) return engine::Vec3(0);
    const engine::Vec3 unit = direction / length;
    const float pitch = -std::asin(std::clamp(unit.y, -1.0f, 1.0f)) * DegreesPerRadian;
    const float heading = std::atan2(unit.x, unit.z) * DegreesPerRadian;
    return {Wrap360(pitch), Wrap360(heading), 0};
}

float MyTool::WrapAngle(float degrees) {
    const float shifted = degrees + 180.0f;
    const float r = shifted - std::floor(shifted / 360.0f) * 360.0f;
    return std::clamp(r, 0.0f, 360.0f) - 180.0f;
}

engine::Vec3 MyTool::WrapAngles(const engine::Vec3& degrees) {
    return {WrapAngle(degrees.x), WrapAngle(degrees.y), WrapAngle(degrees.z)};
}

engine::Vec3 MyTool::ParentAngles(const engine::Transform& current) {
    const engine::Transform* parent = current.parent();
    return parent ? WrapAngles(engine::EulerFromQuat(parent->rotation())) : engine::Vec3(0);
}

bool MyTool::IsWithin(float value, float limit) {
    // Not std::clamp: a negative limit gives an empty range, which must fail, not be undefined.
    return value >= -limit && value <= limit;
}

}  // namespace game
