/*
 * Mirrors colliders and rigidbodies into a Bullet world and carries poses and contacts back. A
 * collider is either a member of the body on its own object or its nearest ancestor with one, or,
 * as a trigger or without such a body, a standalone Bullet object; Rehome moves it between these
 * roles as the hierarchy changes. FixedStep pulls moved transforms into Bullet, simulates, writes
 * poses back and then calls the contact handlers, while ray and overlap queries start with the
 * same pull. Proxies keep the transform's change stamp from the last exchange, so code that passes
 * a pose across must record the stamp too.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Collision.h"
#include "engine/physics/OverlapCollector.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/RayHitCollector.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::BodyKind;
using detail::ContactBegin;
using detail::FromBullet;
using detail::ToBullet;

namespace {

// Null while no world exists: the constructor sets it and the destructor clears it, so Current()
// can return null.
PhysicsWorld* currentWorld = nullptr;

// A body with no mass would be static; keep dynamic bodies above this.
constexpr float MinMass = 1e-4f;
// Components on one object that a contact report reaches without growing its receiver list:
// more than any object of the game carries.
constexpr size_t ReceiverRoom = 16;

// The world pose of a transform without its scale, as Bullet objects carry it.
btTransform PoseOf(const Transform& transform) {
    return ToBullet(transform.position(), transform.rotation());
}

// The size is taken as already scaled. Bullet keeps just a raw pointer to the shape, so the caller
// must hold the result for as long as a body or compound uses it.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeSize& size, detail::ColliderProxy* owner) {
    std::unique_ptr<btCollisionShape> shape;
    if (size.isSphere) {
        shape = std::make_unique<btSphereShape>(size.radius);
    } else {
        shape = std::make_unique<btBoxShape>(ToBullet(size.halfExtents));
    }
    // Contacts, rays and the compound filter find the collider through the shape.
    shape->setUserPointer(owner);
    return shape;
}

// A mass of 0 makes the body static in Bullet, and the shape may be null if one is set before the
// body enters the world. Without a motion state, poses go directly through the body's world
// transform. The deleter points at the pool, so the pool must outlive the body.
detail::PooledBody MakeBody(detail::BodyPool& pool, float mass, btCollisionShape* shape) {
    return detail::PooledBody(
        pool.Create(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape)),
        detail::PooledBodyDeleter{&pool});
}

// The placement of a collider's shape centre in its body's frame, composed from the local
// placements between them so that it does not drift with the body's world pose.
void MemberPose(const Collider& collider, const Transform& bodyTransform, Vec3& position,
                Quat& rotation) {
    Vec3 point = collider.center();
    Quat turn = IdentityQuat();
    // Climbs from the collider to the body, applying each local placement on the way. Centre
    // (1,0,0) on a child at (0,2,0) with scale 2 and no rotation gives (2,2,0). For a collider on
    // the body's own object the loop does not run, leaving the plain centre and no rotation.
    for (const Transform* t = &collider.transform(); t && t != &bodyTransform; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * (t->localScale() * point);
        turn = t->localRotation() * turn;
    }
    // Bullet's body pose carries no scale, so the body's own scale has to go into the offset:
    // (2,2,0) under a body scaled by 3 becomes (6,6,0).
    position = point * bodyTransform.lossyScale();
    rotation = turn;
}

// Checks the object itself and its ancestors, since a pending destroy higher up takes this object
// with it.
bool IsUnderDestroyPending(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (t->gameObject().isDestroyPending()) return true;
    }
    return false;
}

// Whether a collider may still take part in a contact report.
bool IsReportable(const Collider* collider) {
    // The null test comes first because a contact's collider reference can come back empty by the
    // time it is reported.
    return collider && collider->isInWorld() && !collider->isDestroyPending() &&
           collider->gameObject().activeInHierarchy() &&
           !IsUnderDestroyPending(collider->gameObject());
}

}  // namespace

// ----- the world -----

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine(engine), backend(std::make_unique<detail::PhysicsBackend>()) {
    assert(!currentWorld && "one physics world at a time");
    currentWorld = this;
    // Room for the reports up front, so that the first contacts of play allocate nothing: a
    // manifold holds at most this many points.
    receiverScratch.reserve(ReceiverRoom);
    collisionScratch.points.reserve(MANIFOLD_CACHE_SIZE);
    engine.AddSystem(this);
    AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // Everything leaves Bullet's world before it is freed; bodies go before the colliders, whose
    // shapes their compounds use.
    auto leave = [this](WorldObject& object) {
        // Takes the body out directly instead of through RemoveObject, which would also wake its
        // neighbours; that has no use in a world being torn down.
        if (object.isInWorld) backend->world.removeRigidBody(object.body.get());
        object.isInWorld = false;
    };
    for (auto& body : bodies) {
        leave(body->solid);
        // The components can live on after the world. A null proxy is what the add and remove
        // methods read as "not in the world".
        body->rigidbody->proxy = nullptr;
    }
    for (auto& proxy : colliders) {
        if (proxy->standalone) leave(*proxy->standalone);
        proxy->collider->proxy = nullptr;
    }
    bodies.clear();
    colliders.clear();
    standalones.clear();
    engine.RemoveSystem(this);
    currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return currentWorld;
}

void PhysicsWorld::AdoptExisting() {
    // Rigidbodies go first so that FindBodyFor already sees them when the colliders arrive;
    // otherwise colliders would start as standalone objects and have to be rehomed.
    for (Rigidbody* rigidbody : engine.FindObjectsOfType<Rigidbody>()) {
        if (rigidbody->isAwake() && rigidbody->isActiveAndEnabled()) AddRigidbody(*rigidbody);
    }
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (collider->isAwake() && collider->isActiveAndEnabled()) AddCollider(*collider);
    }
}

// ----- layers -----

void PhysicsWorld::ConfigureLayers(const Layers& layers, const CollisionMatrix& collisions) {
    layerTable = layers;
    backend->filter.ResetLayers();
    for (const CollisionMatrix::Pair& pair : collisions.ignored) {
        backend->filter.SetLayersCollide(pair.layerA, pair.layerB, false);
    }
    // Bullet took each object's layer and mask bits when the object was added, so a new table has
    // no effect on those already inside until they are added again.
    RefilterAll();
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    backend->filter.SetLayersCollide(layerA, layerB, collide);
    RefilterAll();
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return backend->filter.LayersCollide(layerA, layerB);
}

Vec3 PhysicsWorld::gravity() const {
    return FromBullet(backend->world.getGravity());
}

// ----- the step -----

void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    for (auto& body : bodies) {
        // Kept from before the simulation because contact response changes velocities during it.
        body->velocityBeforeStep = FromBullet(body->solid.body->getLinearVelocity());
    }
    // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator or
    // interpolation; the caller therefore has to pass a fixed dt.
    backend->world.stepSimulation(dt, 0);
    WriteBackPoses();
    // Comes after the write-back so that handlers read transforms as this step left them.
    ReportBegins(backend->contacts.CollectBegins(backend->dispatcher));
}

void PhysicsWorld::SyncTransforms() {
    // Either pass can rehome colliders and rebuild bodies, and queries come through here too, so a
    // raycast may change the proxies. Both passes share rehomeScratch, which each clears before
    // filling.
    SyncStandalones();
    SyncBodies();
}

void PhysicsWorld::SyncStandalones() {
    rehomeScratch.clear();
    for (const Transform* transform : standaloneMoves.Take()) {
        // One moved object may carry several colliders, so all its components are looked at.
        // PlaceStandalone records the stamp, which makes a second visit to the same unmoved
        // collider cheap.
        for (const auto& component : transform->gameObject().components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            ColliderProxy* proxy = collider ? collider->proxy : nullptr;
            if (!proxy || !proxy->standalone) continue;
            // A layer change alone goes unseen until the collider next moves.
            if (transform->changeStamp() == standalones[proxy->standaloneIndex].stamp) continue;
            // Moved under (or out from under) a rigidbody: it changes hands.
            if (FindBodyFor(*proxy->collider) != proxy->object->owner) {
                // Held back until the loop ends, because rehoming adds and removes standalones and
                // their watches while the moves are being walked.
                rehomeScratch.push_back(proxy->collider);
                continue;
            }
            PlaceStandalone(*proxy);
        }
    }
    Rehome(rehomeScratch);
}

void PhysicsWorld::SyncBodies() {
    rehomeScratch.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyProxy& body = *bodies[i];
        if (SyncMembers(body, rehomeScratch)) {
            SyncBody(body);
        } else {
            // No SyncBody is needed here: RebuildBody compares the same stamp and takes over a
            // moved pose itself.
            RebuildBody(body);
        }
    }
    Rehome(rehomeScratch);
}

// Brings a body's colliders up to date. The result is false when a member's layer or scaled size
// no longer matches what the shape was built from, which calls for a rebuild. Members that now
// belong elsewhere go into strays and stay in the list until they are rehomed. A member that
// merely shifted is moved inside the compound in place.
bool PhysicsWorld::SyncMembers(BodyProxy& body, std::vector<Collider*>& strays) {
    WorldObject& solid = body.solid;
    const GameObject& bodyObject = body.rigidbody->gameObject();
    bool isShapeValid = true;
    for (size_t i = 0; i < solid.members.size(); ++i) {
        ColliderProxy& member = *solid.members[i];
        const Collider& collider = *member.collider;
        // A collider on the body's own object cannot have been moved to another parent without its
        // body, so the search up the hierarchy is skipped for it.
        if (&collider.gameObject() != &bodyObject && FindBodyFor(collider) != &body) {
            strays.push_back(member.collider);
            continue;
        }
        if (collider.gameObject().layer() != member.layer ||
            collider.SizeAt(collider.transform().lossyScale()) != member.size) {
            // Carries on instead of returning at once, so that strays later in the list are still
            // collected.
            isShapeValid = false;
            continue;
        }
        // Without a compound the shape is a single centred collider on the body's own object,
        // which has no placement of its own to update.
        if (!solid.compound) continue;
        Vec3 position;
        Quat rotation;
        MemberPose(collider, bodyObject.transform(), position, rotation);
        if (position == member.childPosition && rotation == member.childRotation) continue;
        member.childPosition = position;
        member.childRotation = rotation;
        // The member index doubles as the child index because BuildBodyShape adds children in
        // member order. A change to the member list must therefore be followed by a rebuild before
        // the next sync.
        solid.compound->updateChildTransform(static_cast<int>(i), ToBullet(position, rotation));
    }
    return isShapeValid;
}

void PhysicsWorld::SyncBody(BodyProxy& body) {
    const Transform& transform = body.rigidbody->transform();
    // An equal stamp means the transform has not changed since its pose last went to or came from
    // Bullet, so the simulated pose stands.
    if (transform.changeStamp() == body.stamp) return;
    btRigidBody& rigid = *body.solid.body;
    const btTransform pose = PoseOf(transform);
    body.stamp = transform.changeStamp();
    rigid.setWorldTransform(pose);
    // For a kinematic body the interpolation pose is left at the old place on purpose: Bullet
    // derives the body's velocity from the difference between the two, and that velocity pushes
    // what it touches.
    if (!body.rigidbody->isKinematic()) {
        // A teleport: the next step starts here, with the velocity as it is set.
        rigid.setInterpolationWorldTransform(pose);
        rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
        rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
        rigid.activate(true);
    }
    // Refreshes the bounds at once, so that a query made before the next step finds the body at
    // its new place.
    backend->world.updateSingleAabb(&rigid);
}

// Runs after the simulation, so spin gained from contacts is cut before it can feed the next step.
// The velocity is written just when the clamp changed it.
void PhysicsWorld::LimitSpin(BodyProxy& body) {
    btRigidBody& rigid = *body.solid.body;
    const Vec3 spin = FromBullet(rigid.getAngularVelocity());
    const Vec3 limited = body.rigidbody->ClampedSpin(spin);
    if (limited != spin) rigid.setAngularVelocity(ToBullet(limited));
}

void PhysicsWorld::WriteBackPoses() {
    for (auto& owned : bodies) {
        BodyProxy& body = *owned;
        btRigidBody& rigid = *body.solid.body;
        // A kinematic body is driven by its transform, so writing back would reverse the flow, and
        // a sleeping body has no new pose to give.
        if (body.rigidbody->isKinematic() || !rigid.isActive()) continue;
        LimitSpin(body);
        Transform& transform = body.rigidbody->transform();
        const btTransform& pose = rigid.getWorldTransform();
        // Awake but unmoved by this step, and the transform untouched since: nothing to write.
        if (body.writtenStamp != 0 && transform.changeStamp() == body.writtenStamp &&
            pose == body.writtenPose) {
            continue;
        }
        WritePose(transform, FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        // Read it back so the transform is clean: a later move then shows in its stamp.
        transform.localToWorldMatrix();
        // Recording the stamp of our own write keeps SyncBody from taking it for a move made by
        // game code, which would count as a teleport and wake the body on every step.
        body.stamp = transform.changeStamp();
        body.writtenStamp = body.stamp;
        body.writtenPose = pose;
    }
}

// Turns a world pose into the local one the transform stores. Under an unrotated, unscaled parent
// at (10,0,0), world position (12,1,0) becomes local (2,1,0).
void PhysicsWorld::WritePose(Transform& transform, const Vec3& position, const Quat& rotation) {
    const Transform* parent = transform.parent();
    if (!parent) {
        transform.SetPositionAndRotation(position, rotation);
        return;
    }
    // Reading the parent's frame leaves it clean, so any later move above shows in its stamp.
    const Mat4& parentWorld = parent->localToWorldMatrix();
    ParentFrame& frame = writtenParent;
    // The inverses are kept from the previous call, which pays when consecutive bodies share a
    // parent. They are recomputed if the parent differs or its stamp has moved on; a stamp of 0 is
    // not accepted as proof that the frame is current.
    if (frame.parent != parent || frame.stamp != parent->changeStamp() || frame.stamp == 0) {
        frame.parent = parent;
        frame.stamp = parent->changeStamp();
        frame.inverseWorld = glm::inverse(parentWorld);
        frame.inverseRotation = glm::inverse(parent->rotation());
    }
    // What SetPosition and SetRotation compute from the parent's frame.
    transform.SetLocalPosition(Vec3(frame.inverseWorld * Vec4(position, 1)));
    transform.SetLocalRotation(frame.inverseRotation * rotation);
}

// Each contact is told twice, once to the components beside either collider, with the other one as
// the partner. The report is a shared buffer that the next side or contact overwrites, so its
// contents hold just for the duration of a call.
void PhysicsWorld::ReportBegins(std::span<const ContactBegin> begins) {
    // One report and one receiver list for every step, so that their buffers are reused.
    Collision& collision = collisionScratch;
    std::vector<Component*>& receivers = receiverScratch;
    for (const ContactBegin& begin : begins) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? begin.a.Get() : begin.b.Get();
            Collider* other = side == 0 ? begin.b.Get() : begin.a.Get();
            // Leaves both sides at once: if one collider is gone or switched off, the swapped pair
            // would fail the same test.
            if (!IsReportable(self) || !IsReportable(other)) break;
            if (!begin.isTrigger) {
                collision.collider = other;
                collision.gameObject = &other->gameObject();
                collision.rigidbody = other->attachedRigidbody();
                collision.thisCollider = self;
                collision.points.assign(begin.points.begin(), begin.points.end());
                // The stored normal is oriented for the first collider, so the second one gets it
                // reversed.
                collision.normal = side == 0 ? begin.normal : -begin.normal;
                // The partner's velocity as seen from the receiver. With A moving at (3,0,0) and B
                // at rest, A is told (-3,0,0) and B is told (3,0,0).
                collision.relativeVelocity = side == 0 ? begin.velocityB - begin.velocityA
                                                       : begin.velocityA - begin.velocityB;
            }
            // Handlers may add components or switch objects off: walk a copy, check each time.
            receivers.clear();
            for (const auto& component : self->gameObject().components()) {
                receivers.push_back(component.get());
            }
            for (Component* receiver : receivers) {
                // Repeated before each receiver because the handler just called may have destroyed
                // or disabled either collider.
                if (!IsReportable(self) || !IsReportable(other)) break;
                if (receiver->isDestroyPending() || !receiver->isActiveAndEnabled()) continue;
                if (begin.isTrigger) {
                    receiver->OnTriggerEnter(*other);
                } else {
                    receiver->OnCollisionEnter(collision);
                }
            }
        }
    }
}

// ----- colliders -----

PhysicsWorld::BodyProxy* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    // The nearest rigidbody wins, starting on the collider's own object. One without a proxy is
    // not in the world and is passed over, so the collider can then join a body further up. Null
    // means there is none.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            const auto* rigidbody = ComponentAs<const Rigidbody>(component.get());
            if (rigidbody && rigidbody->proxy) return rigidbody->proxy;
        }
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.proxy) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& proxy = *owned;
    proxy.collider = &collider;
    proxy.serial = collider.serial;
    proxy.layer = collider.gameObject().layer();
    // The index is read before the push, so it is the slot the proxy is about to take;
    // RemoveCollider relies on it to find the proxy without a search.
    proxy.ownIndex = colliders.size();
    colliders.push_back(std::move(owned));
    collider.proxy = &proxy;
    BodyProxy* body = FindBodyFor(collider);
    // Triggers stay separate even when a body carries them, since Bullet switches off contact
    // response for a whole object and not for one child of a compound.
    if (!body || collider.isTrigger()) {
        AddStandalone(proxy, body);
        return;
    }
    proxy.object = &body->solid;
    body->solid.members.push_back(&proxy);
    // The whole body is rebuilt because its inertia and layer bits depend on the full set of
    // members.
    RebuildBody(*body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = collider.proxy;
    if (!proxy) return;
    backend->contacts.ForgetCollider(proxy->serial);
    if (proxy->standalone) {
        RemoveStandalone(*proxy);
    } else if (proxy->object) {
        BodyProxy& body = *proxy->object->owner;
        std::erase(body.solid.members, proxy);
        RebuildBody(body);
    }
    // The last proxy fills the gap and learns its new index: removing slot 1 of 5 moves slot 4
    // into it. The removed proxy owns its shape and is freed by pop_back, so this has to follow
    // the steps above that stop Bullet using that shape.
    const size_t index = proxy->ownIndex;
    std::swap(colliders[index], colliders.back());
    colliders[index]->ownIndex = index;
    colliders.pop_back();
    collider.proxy = nullptr;
}

// AddCollider picks the role afresh, so this is the way to apply a change that decides between
// body member and standalone object.
void PhysicsWorld::ReaddCollider(Collider& collider) {
    RemoveCollider(collider);
    AddCollider(collider);
}

// The collider must be in the world, as its proxy is used without a check.
void PhysicsWorld::OnColliderShapeChanged(Collider& collider) {
    ColliderProxy& proxy = *collider.proxy;
    if (proxy.standalone) {
        PlaceStandalone(proxy);
    } else {
        RebuildBody(*proxy.object->owner);
    }
}

void PhysicsWorld::ForgetCollider(Collider& collider) {
    RemoveCollider(collider);
    // RemoveCollider leaves the ignored pairs alone, so they survive a collider that is switched
    // off and on; here they go for good.
    backend->filter.ForgetCollider(collider.serial);
    // Needed as well as the removal above, which returns early for a collider that has no proxy
    // and then clears no contacts.
    backend->contacts.ForgetCollider(collider.serial);
}

void PhysicsWorld::Rehome(const std::vector<Collider*>& moving) {
    // Copy first: removing and adding may rebuild bodies and reuse the scratch list.
    const std::vector<Collider*> list = moving;
    for (Collider* collider : list) {
        RemoveCollider(*collider);
        AddCollider(*collider);
    }
}

void PhysicsWorld::AddStandalone(ColliderProxy& proxy, BodyProxy* body) {
    auto object = std::make_unique<WorldObject>();
    object->members = {&proxy};
    object->owner = body;
    // This records the kind of the owning body, while the Bullet flag set below is kinematic for
    // any carried trigger. RebuildBody keeps it in step when the owner changes kind.
    object->kind = body ? body->kind() : BodyKind::Static;
    object->isTrigger = proxy.collider->isTrigger();
    proxy.size = proxy.collider->SizeAt(proxy.collider->transform().lossyScale());
    proxy.shape = MakeShape(proxy.size, &proxy);
    object->body = MakeBody(backend->bodyPool, 0, proxy.shape.get());
    btRigidBody& rigid = *object->body;
    rigid.setUserPointer(object.get());
    int flags = rigid.getCollisionFlags();
    // A rigidbody's trigger is carried along with the body, as a kinematic object.
    if (body)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (object->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    if (body) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&proxy);
    }
    proxy.object = object.get();
    proxy.standalone = std::move(object);
    proxy.standaloneIndex = standalones.size();
    // The stamp of 0 is a placeholder that PlaceStandalone replaces. That method reads this entry
    // and the proxy's object, so both have to be set before it is called.
    standalones.push_back({&proxy.collider->transform(), 0, &proxy});
    standaloneMoves.Watch(proxy.collider->transform());
    // Placed and filtered before it enters the world, so that Bullet pairs it at the right
    // position and under the right layers from the start.
    PlaceStandalone(proxy);
    RefreshBits(*proxy.object);
    AddObject(*proxy.object);
}

void PhysicsWorld::RemoveStandalone(ColliderProxy& proxy) {
    WorldObject& object = *proxy.standalone;
    // Has to come first: Bullet's world refers to the body that is freed with the standalone
    // object below.
    RemoveObject(object);
    if (object.owner) std::erase(object.owner->triggers, &proxy);
    const size_t index = proxy.standaloneIndex;
    standaloneMoves.Unwatch(proxy.collider->transform());
    standalones[index] = standalones.back();
    standalones[index].proxy->standaloneIndex = index;
    standalones.pop_back();
    proxy.standalone.reset();
    proxy.object = nullptr;
}

void PhysicsWorld::PlaceStandalone(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    const Transform& transform = collider.transform();
    WorldObject& object = *proxy.object;
    btRigidBody& rigid = *object.body;
    const Vec3 scale = transform.lossyScale();
    const ShapeSize size = collider.SizeAt(scale);
    if (size != proxy.size) {
        auto shape = MakeShape(size, &proxy);
        // The new shape is attached while the old one is still held by the proxy, so the body does
        // not point at freed memory in between.
        rigid.setCollisionShape(shape.get());
        if (object.isInWorld) {
            // Throws away the contact data cached for this object's pairs, which was made for the
            // old shape; Bullet creates it anew for the new one.
            backend->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                rigid.getBroadphaseHandle(), &backend->dispatcher);
        }
        proxy.shape = std::move(shape);
        proxy.size = size;
    }
    const Quat rotation = transform.rotation();
    // The centre is scaled, then turned, then moved. Centre (1,0,0), scale 2, a quarter turn about
    // z and position (5,0,0) give (2,0,0), then (0,2,0), then (5,2,0).
    const Vec3 origin = transform.position() + rotation * (collider.center() * scale);
    const btTransform pose = ToBullet(origin, rotation);
    rigid.setWorldTransform(pose);
    // Matching both poses makes a static object jump without any motion in between. A carried
    // trigger keeps its earlier interpolation pose, as kinematic bodies do in SyncBody.
    if (object.kind == BodyKind::Static) rigid.setInterpolationWorldTransform(pose);
    standalones[proxy.standaloneIndex].stamp = transform.changeStamp();
    if (object.isInWorld) {
        backend->world.updateSingleAabb(&rigid);
        // Sleeping bodies that touched it may have lost their support.
        if (object.kind == BodyKind::Static) WakeTouching(object);
    }
    const int layer = collider.gameObject().layer();
    // On the first placement the layers agree, since AddCollider has just read the layer, so this
    // acts on later changes alone.
    if (layer != proxy.layer) {
        proxy.layer = layer;
        Refilter(object);
    }
}

// ----- rigidbodies -----

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.proxy) return;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& body = *owned;
    body.rigidbody = &rigidbody;
    body.ownIndex = bodies.size();
    body.solid.owner = &body;
    body.solid.body = MakeBody(backend->bodyPool, rigidbody.mass(), nullptr);
    body.solid.body->setUserPointer(&body.solid);
    bodies.push_back(std::move(owned));
    backend->solver.MakeRoomFor(static_cast<int>(bodies.size()));
    // Must be set before the colliders are searched below, because FindBodyFor recognises a
    // rigidbody by its proxy.
    rigidbody.proxy = &body;
    RebuildBody(body);
    // The colliders already in the world that now belong to it.
    std::vector<Collider*> moving;
    for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
        // Leaves out colliders that are not in the world and those below a nested rigidbody of
        // their own, which FindBodyFor assigns to that nearer body.
        if (collider->proxy && FindBodyFor(*collider) == &body) moving.push_back(collider);
    }
    Rehome(moving);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
    BodyProxy* body = rigidbody.proxy;
    if (!body) return;
    // Taken from the kept list (and put back below) so that a removal in play allocates nothing.
    std::vector<Collider*> members = std::move(leavingScratch);
    members.clear();
    for (ColliderProxy* member : body->solid.members) {
        members.push_back(member->collider);
        member->object = nullptr;  // leaves with the body, no rebuild
    }
    // Copied now because removing a trigger erases it from this very list.
    for (ColliderProxy* trigger : body->triggers) members.push_back(trigger->collider);
    RemoveObject(body->solid);
    body->solid.members.clear();
    body->solid.body.reset();
    body->solid.compound.reset();
    // Former solid members have no object any more, so just their proxies go. Triggers still reach
    // into the body's trigger list, so the body proxy must exist until this is done.
    for (Collider* collider : members) RemoveCollider(*collider);
    // RebuildBody starts a newly added body from these values, so a rigidbody that is switched off
    // and on again begins at rest.
    rigidbody.linearVelocity = Vec3(0);
    rigidbody.spin = Vec3(0);
    const size_t index = body->ownIndex;
    std::swap(bodies[index], bodies.back());
    bodies[index]->ownIndex = index;
    bodies.pop_back();
    // Cleared before the colliders are added again, or FindBodyFor would hand them back to the
    // body just removed.
    rigidbody.proxy = nullptr;
    // Colliders that stay active become static, or parts of a body further up; those going with
    // their object (destroyed with the body) are left out.
    for (Collider* collider : members) {
        if (collider->isActiveAndEnabled() && !collider->isDestroyPending() &&
            !collider->gameObject().isDestroyPending()) {
            AddCollider(*collider);
        }
    }
    leavingScratch = std::move(members);
}

void PhysicsWorld::OnRigidbodyChanged(Rigidbody& rigidbody) {
    RebuildBody(*rigidbody.proxy);
}

// Takes the body out of the world, rebuilds shape, mass and filter bits, and puts it back with its
// motion. The order matters: Bullet must not hold the old shape while it is freed, and the mass
// must be known before gravity is set.
void PhysicsWorld::RebuildBody(BodyProxy& body) {
    btRigidBody& rigid = *body.solid.body;
    Rigidbody& rigidbody = *body.rigidbody;
    const bool wasInWorld = body.solid.isInWorld;
    // Bullet's velocities carry over just when the body was simulated before and still is. The old
    // kinematic flag has to be read here, before ConfigureBody replaces it.
    const bool keepsMotion = wasInWorld && !rigid.isKinematicObject() && !rigidbody.isKinematic();
    const btVector3 linear = rigid.getLinearVelocity();
    const btVector3 angular = rigid.getAngularVelocity();
    RemoveObject(body.solid);
    BuildBodyShape(body);
    ConfigureBody(body);
    const Transform& transform = rigidbody.transform();
    // A dynamic body whose transform is unchanged keeps Bullet's own pose, so changing its shape
    // or mass does not disturb where the simulation has it.
    if (!wasInWorld || transform.changeStamp() != body.stamp || rigidbody.isKinematic()) {
        const btTransform pose = PoseOf(transform);
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        body.stamp = transform.changeStamp();
    }
    RefreshBits(body.solid);
    AddObject(body.solid);
    if (rigidbody.isKinematic()) {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rigid.setLinearVelocity(keepsMotion ? linear : ToBullet(rigidbody.linearVelocity));
        rigid.setAngularVelocity(keepsMotion ? angular : ToBullet(rigidbody.spin));
        const btVector3 none(0, 0, 0);
        // The flag set in ConfigureBody just stops the world from handing out gravity; a body that
        // had gravity before would go on falling unless it is zeroed here.
        rigid.setGravity(rigidbody.isUsingGravity() ? backend->world.getGravity() : none);
    }
    for (ColliderProxy* trigger : body.triggers) {
        // Carried triggers follow the body's kind. They are filtered again just when it changed,
        // which spares them a trip out of the world on an ordinary rebuild.
        if (trigger->object->kind == body.kind()) continue;
        trigger->object->kind = body.kind();
        Refilter(*trigger->object);
    }
}

void PhysicsWorld::BuildBodyShape(BodyProxy& body) {
    WorldObject& solid = body.solid;
    const GameObject& bodyObject = body.rigidbody->gameObject();
    // Detached first, because the compound and the members' old shapes are freed in the lines that
    // follow.
    solid.body->setCollisionShape(nullptr);
    solid.compound.reset();
    for (ColliderProxy* member : solid.members) {
        const Collider& collider = *member->collider;
        // Layer, size and child pose are stored as the reference that SyncMembers later compares
        // against to detect a change.
        member->layer = collider.gameObject().layer();
        member->size = collider.SizeAt(collider.transform().lossyScale());
        member->shape = MakeShape(member->size, member);
        MemberPose(collider, bodyObject.transform(), member->childPosition, member->childRotation);
    }
    // One collider on the body's own object, centred, is the body's shape as it is.
    const bool isPlain = solid.members.size() == 1 &&
                         &solid.members[0]->collider->gameObject() == &bodyObject &&
                         solid.members[0]->collider->center() == Vec3(0);
    if (isPlain) {
        solid.body->setCollisionShape(solid.members[0]->shape.get());
        return;
    }
    // With no members this is an empty compound, so the body has a shape even then and
    // ConfigureBody can ask it for inertia and bounds.
    solid.compound =
        std::make_unique<btCompoundShape>(true, static_cast<int>(solid.members.size()));
    for (ColliderProxy* member : solid.members) {
        solid.compound->addChildShape(ToBullet(member->childPosition, member->childRotation),
                                      member->shape.get());
    }
    solid.body->setCollisionShape(solid.compound.get());
}

void PhysicsWorld::ConfigureContinuous(const Rigidbody& rigidbody, btRigidBody& rigid) {
    if (!rigidbody.isContinuous() || rigidbody.isKinematic()) {
        // A threshold of 0 turns Bullet's sweep off for this body.
        rigid.setCcdMotionThreshold(0);
        rigid.setCcdSweptSphereRadius(0);
        return;
    }
    // Sweep once a step moves the body by more than half its thinnest side, with a sphere that
    // fits inside the shape, so the sweep never stops the body short of a real touch.
    btVector3 low;
    btVector3 high;
    rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * btScalar(0.5);
    // A box with sides 2, 0.2 and 1 has halves 1, 0.1 and 0.5, giving a threshold of 0.1 and a
    // sphere of radius 0.09. The lower limit of 0.01 keeps an empty or very flat shape from
    // reaching 0, which would disable the sweep.
    const btScalar thinnest = std::max(half[half.minAxis()], btScalar(0.01));
    rigid.setCcdMotionThreshold(thinnest);
    rigid.setCcdSweptSphereRadius(thinnest * btScalar(0.9));
}

void PhysicsWorld::ConfigureBody(BodyProxy& body) {
    const Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& rigid = *body.solid.body;
    body.solid.kind = body.kind();
    // Both kind flags are dropped and the others kept. They are written back after setMassProps,
    // which marks a body of mass 0 as static and would otherwise leave that mark on a kinematic
    // one.
    const int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rigidbody.isKinematic()) {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const float mass = std::max(rigidbody.mass(), MinMass);
        btVector3 inertia(0, 0, 0);
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        // A body with only triggers has no solid shape: give it a unit cube's inertia.
        if (inertia.isZero()) inertia.setValue(mass / 6, mass / 6, mass / 6);
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(flags);
        // Forced because a plain state change does not get a body out of DISABLE_DEACTIVATION,
        // which it still has if it was kinematic before.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0);
    }
    rigid.updateInertiaTensor();
    ConfigureContinuous(rigidbody, rigid);
    rigid.setLinearFactor(ToBullet(rigidbody.linearFactor()));
    rigid.setAngularFactor(ToBullet(rigidbody.angularFactor()));
    const int gravityFlags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    rigid.setFlags(rigidbody.isUsingGravity() ? gravityFlags
                                              : gravityFlags | BT_DISABLE_WORLD_GRAVITY);
}

// ----- world objects -----

void PhysicsWorld::AddObject(WorldObject& object) {
    if (object.isInWorld) return;
    // Bullet copies the bits here, so RefreshBits must have run first.
    backend->world.addRigidBody(object.body.get(), static_cast<int>(object.layerBits),
                                static_cast<int>(object.collideBits));
    object.isInWorld = true;
}

void PhysicsWorld::RemoveObject(WorldObject& object) {
    if (!object.isInWorld) return;
    // Bodies resting on it would otherwise sleep on in the air.
    if (!object.isTrigger) WakeTouching(object);
    backend->world.removeRigidBody(object.body.get());
    object.isInWorld = false;
}

void PhysicsWorld::RefreshBits(WorldObject& object) {
    // A body carries the union of its members' bits. With members on several layers, the bits
    // alone can let through a pair of colliders whose own layers ignore each other, so they are a
    // coarse first test.
    object.layerBits = 0;
    object.collideBits = 0;
    for (const ColliderProxy* member : object.members) {
        object.layerBits |= Layers::MaskOf(member->layer);
        object.collideBits |= backend->filter.CollideMask(member->layer);
    }
}

void PhysicsWorld::Refilter(WorldObject& object) {
    RefreshBits(object);
    // Outside the world the fresh bits are enough, as the next AddObject passes them on.
    if (!object.isInWorld) return;
    // Re-adding makes the broadphase pair it again under the new rules.
    RemoveObject(object);
    AddObject(object);
}

void PhysicsWorld::RefilterAll() {
    for (const StandaloneWatch& watch : standalones) Refilter(*watch.proxy->object);
    for (auto& body : bodies) Refilter(body->solid);
}

void PhysicsWorld::WakeTouching(WorldObject& object) {
    const btCollisionObject* self = object.body.get();
    const int count = backend->dispatcher.getNumManifolds();
    // Walks all manifolds of the world, so the cost grows with the total number of touching pairs
    // and not with this object's own.
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = backend->dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist for objects that are near each other without touching; those have
        // no points and wake nobody.
        if (manifold->getNumContacts() == 0) continue;
        if (manifold->getBody0() == self) manifold->getBody1()->activate();
        if (manifold->getBody1() == self) manifold->getBody0()->activate();
    }
}

// ----- queries -----

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    // On a miss the caller's hit is left as it was.
    std::vector<RaycastHit> hits = CastRay(ray, maxDistance, layerMask, true);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask) {
    return CastRay(ray, maxDistance, layerMask, false);
}

std::vector<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, uint32_t layerMask,
                                              bool isNearestOnly) {
    SyncTransforms();
    const float directionLength = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is turned away along with zero; the
    // reach below is tested the same way.
    if (!(directionLength > 0)) return {};
    const Ray unit{ray.origin, ray.direction / directionLength};
    const float length = RayReach(unit, maxDistance);
    if (!(length > 0)) return {};
    const btVector3 from = ToBullet(unit.origin);
    const btVector3 to = ToBullet(unit.GetPoint(length));
    detail::RayHitCollector callback(layerMask, isNearestOnly);
    backend->world.rayTest(from, to, callback);
    std::vector<RaycastHit> hits;
    for (const detail::RayHitCollector::Hit& found : callback.hits) {
        RaycastHit& hit = hits.emplace_back();
        hit.collider = found.collider;
        // Fractions run from 0 at the origin to 1 at the end of the cast. Direction (0,0,4) is
        // first made unit length, so with a reach of 10 a fraction of 0.25 is a distance of 2.5,
        // whatever the length of the direction given.
        hit.distance = found.fraction * length;
        hit.point = unit.GetPoint(hit.distance);
        hit.normal = glm::normalize(FromBullet(found.normal));
    }
    return hits;
}

float PhysicsWorld::RayReach(const Ray& ray, float maxDistance) const {
    // An endless ray stops where it leaves everything in the world, which keeps its hit
    // fractions precise.
    btVector3 low, high;
    backend->broadphase.getBroadphaseAabb(low, high);
    const Vec3 origin = ray.origin;
    // The distance to the farthest corner of the world's bounds. From the origin with bounds
    // (-3,-4,0) to (1,2,0) this is (3,4,0), length 5, so the ray reaches 6 at most; a maxDistance
    // of 2 stays 2.
    const Vec3 farthest =
        glm::max(glm::abs(origin - FromBullet(low)), glm::abs(origin - FromBullet(high)));
    return std::min(maxDistance, glm::length(farthest) + 1);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask) {
    SyncTransforms();
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    // The probe is tested against the world without being added to it, so it and its shape can
    // live on the stack for this one call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    detail::OverlapCollector callback(probe, layerMask);
    backend->world.contactTest(&probe, callback);
    return callback.found;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    // Stored by serial and before the proxy check, so a pair can be set while either collider is
    // outside the world.
    backend->filter.SetIgnored(a.serial, b.serial, ignore);
    // Colliders of one body share a Bullet object and have no pair between them, so there is
    // nothing to drop.
    if (!a.proxy || !b.proxy || a.proxy->object == b.proxy->object) return;
    // Drop the pair's contact state so the change holds from the next step.
    btOverlappingPairCache* pairs = backend->broadphase.getOverlappingPairCache();
    btBroadphasePair* pair = pairs->findPair(a.proxy->object->body->getBroadphaseHandle(),
                                             b.proxy->object->body->getBroadphaseHandle());
    // There is no pair when the bounds do not overlap; the stored rule then applies when they
    // first meet.
    if (pair) pairs->cleanOverlappingPair(*pair, &backend->dispatcher);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return backend->filter.IsIgnored(a.serial, b.serial);
}

}  // namespace engine
