// The physics queries and settings game code calls, on the current physics world: ray casts,
// sphere overlaps, ignoring contacts between two colliders, and layer masks by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
  public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray enters within maxDistance on the layers of layerMask; queries
    // see triggers. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = AllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = AllLayers);
    // Every collider the ray enters, in no particular order.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              uint32_t layerMask = AllLayers);
    // The colliders that overlap the sphere, triggers included, each once.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = AllLayers);
    // Stops (or, with false, restarts) contacts between two colliders, both ways round.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    // The mask of the named layers of the current world; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    // A layer's index by name, or -1.
    static int NameToLayer(std::string_view layerName);
};

}  // namespace engine
