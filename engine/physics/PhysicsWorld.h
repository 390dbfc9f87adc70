// The physics of a run: owns the Bullet world, keeps it in step with the objects' colliders and
// rigidbodies, steps it at the fixed rate, reports the contacts that began, and answers queries.
// One world exists at a time; it joins the engine's frame when made and leaves when destroyed,
// and must be destroyed before the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/content/CollisionMatrix.h"
#include "engine/content/Layers.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/TransformChangeLog.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
struct PhysicsBackend;
struct ColliderProxy;
struct BodyProxy;
struct ContactBegin;
struct WorldObject;
}  // namespace detail

class PhysicsWorld : public EngineSystem {
  public:
    // Joins `engine`'s frame and takes in the colliders and bodies that are already active.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of this run, or null when none exists.
    static PhysicsWorld* Current();

    // Takes the layer names and the collision matrix: the pairs it lists do not collide, every
    // other pair does.
    void ConfigureLayers(const Layers& layers, const CollisionMatrix& collisions);
    const Layers& layers() const { return layerTable; }
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    Vec3 gravity() const;

    // One step: brings moved colliders and bodies in, steps Bullet, writes dynamic poses back to
    // the transforms, then calls OnTriggerEnter / OnCollisionEnter for the contacts that began.
    // Bullet has finished by then: handlers may move, switch off or destroy objects and query.
    void FixedStep(float dt) override;
    // Brings the world up to date with transforms moved since the last step; queries do this
    // first. Static colliders cost nothing unless their transforms changed.
    void SyncTransforms();

    // The nearest collider the ray enters within maxDistance on the layers of layerMask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
    // Every collider the ray enters, in no particular order.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask);
    // The colliders that overlap the sphere, triggers included, each once.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask);
    // Stops (or restarts) contacts between two colliders, whichever way round they are named.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

    // Used by the physics components; not for game code.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ReaddCollider(Collider& collider);
    void OnColliderShapeChanged(Collider& collider);
    void ForgetCollider(Collider& collider);
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void OnRigidbodyChanged(Rigidbody& rigidbody);

  private:
    using ColliderProxy = detail::ColliderProxy;
    using BodyProxy = detail::BodyProxy;
    using WorldObject = detail::WorldObject;

    // A standalone collider's transform as the last sync saw it. The sync looks only at the
    // transforms the change log lists, so thousands of resting colliders cost nothing.
    struct StandaloneWatch {
        const Transform* transform;
        uint64_t stamp;
        ColliderProxy* proxy;
    };

    void AdoptExisting();
    BodyProxy* FindBodyFor(const Collider& collider) const;
    void AddStandalone(ColliderProxy& proxy, BodyProxy* body);
    void RemoveStandalone(ColliderProxy& proxy);
    void PlaceStandalone(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& body);
    void BuildBodyShape(BodyProxy& body);
    void ConfigureBody(BodyProxy& body);
    // Holds a body's turning within its rigidbody's cap after a step.
    static void LimitSpin(BodyProxy& body);
    static void ConfigureContinuous(const Rigidbody& rigidbody, btRigidBody& rigid);
    bool SyncMembers(BodyProxy& body, std::vector<Collider*>& strays);
    void SyncBody(BodyProxy& body);
    void SyncStandalones();
    void SyncBodies();
    void WriteBackPoses();
    // Sets a transform to a world pose as SetPositionAndRotation does, bit for bit, with the
    // inverse of its parent's world frame kept while the parent stays where it is.
    void WritePose(Transform& transform, const Vec3& position, const Quat& rotation);
    void ReportBegins(std::span<const detail::ContactBegin> begins);
    std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                    bool isNearestOnly);
    float RayReach(const Ray& ray, float maxDistance) const;
    void Rehome(const std::vector<Collider*>& colliders);
    void AddObject(WorldObject& object);
    void RemoveObject(WorldObject& object);
    void RefreshBits(WorldObject& object);
    void Refilter(WorldObject& object);
    void WakeTouching(WorldObject& object);
    void RefilterAll();

    Engine& engine;
    std::unique_ptr<detail::PhysicsBackend> backend;
    Layers layerTable;
    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // every collider in the world
    std::vector<StandaloneWatch> standalones;               // static colliders and triggers
    TransformChangeLog standaloneMoves;              // the standalones' transforms that changed
    std::vector<std::unique_ptr<BodyProxy>> bodies;  // in the order they came in
    std::vector<Collider*> rehomeScratch;
    std::vector<Collider*> leavingScratch;    // the colliders of the body being removed
    std::vector<Component*> receiverScratch;  // the receivers of one contact report
    Collision collisionScratch;               // the report handed to them, its points list kept
    // The inverse world frame of the parent the last pose was written under: the bodies of a
    // field mostly share one parent that does not move. Trusted while the parent's change
    // stamp, taken when it was clean, is unchanged (a stamp of 0 is never trusted).
    struct ParentFrame {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        Mat4 inverseWorld{1};
        Quat inverseRotation = IdentityQuat();
    };
    ParentFrame writtenParent;
};

}  // namespace engine
