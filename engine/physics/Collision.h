// A solid contact as OnCollisionEnter receives it, seen from one of the two colliders: the other
// collider, where they touch and how fast they met.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;  // the receiving side's collider
    std::vector<Vec3> points;          // contact points in world space
    Vec3 normal{0, 0, 0};              // unit contact normal, pointing from the other collider
    // Linear velocity of the other collider's body minus that of this one, before the step.
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
