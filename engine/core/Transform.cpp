/*
 * Keeps local placement as the source of truth and derives world placement from it on demand.
 * Setters store a local value and mark the subtree dirty; localToWorldMatrix rebuilds the cached
 * matrix at the next read, parents first. World-space setters convert into the parent's space and
 * end in the local setters, so each change passes through the same marking.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/TransformChangeLog.h"

namespace engine {

namespace {
// One counter serves all transforms and starts at 1, which leaves stamp 0 to mean "never marked",
// as MarkWorldDirty tests.
uint64_t NextStamp() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Transform::~Transform() {
    if (changeLog) changeLog->Forget(*this);
}

void Transform::SetLocalRotation(const Quat& rotation) {
    // Rotate multiplies onto the stored value, so normalising here keeps rounding errors from
    // building up.
    transformLocalRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    transformLocalScale = scale;
    MarkWorldDirty();
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    // Composed from the rotations alone, so scale in the parent chain cannot distort the result.
    return transformParent ? glm::normalize(transformParent->rotation() * transformLocalRotation)
                           : transformLocalRotation;
}

Vec3 Transform::lossyScale() const {
    return transformParent ? transformParent->lossyScale() * transformLocalScale
                           : transformLocalScale;
}

void Transform::SetPosition(const Vec3& position) {
    SetLocalPosition(transformParent ? transformParent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(transformParent ? glm::inverse(transformParent->rotation()) * rotation
                                     : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Translate(const Vec3& offset, Space space) {
    if (space == Space::World) {
        SetPosition(position() + offset);
    } else {
        // The offset is turned but not scaled, so its length stays in world units.
        SetPosition(position() + rotation() * offset);
    }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat delta = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the left-hand product below
        // turns about the world's.
        SetLocalRotation(transformLocalRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

const Mat4& Transform::localToWorldMatrix() const {
    if (isWorldDirty) {
        const Mat4 local =
            ComposeTrs(transformLocalPosition, transformLocalRotation, transformLocalScale);
        // Asking the parent cleans the ancestors too. A clean transform thus has clean ancestors,
        // the rule that lets MarkWorldDirty stop at a dirty one.
        world = transformParent ? transformParent->localToWorldMatrix() * local : local;
        isWorldDirty = false;
    }
    return world;
}

Vec3 Transform::TransformPoint(const Vec3& point) const {
    return Vec3(localToWorldMatrix() * Vec4(point, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    // The matrix has no inverse when this transform or an ancestor has a zero scale, so no
    // meaningful point comes back then.
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(point, 1));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->transformParent) t = t->transformParent;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    ownerGameObject->SetParent(newParent, worldPositionStays);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings =
        transformParent ? transformParent->transformChildren : ownerGameObject->RootSiblings();
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!transformParent) return;  // root order is owned by the engine
    auto& siblings = transformParent->transformChildren;
    // Taken out first, so the index counts positions among the others: in A, B, C, moving A to 1
    // gives B, A, C. The transform must be in its parent's list, as erasing the end iterator is
    // undefined.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->transformParent) {
        // The walk starts at this transform, so it counts as a child of itself.
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading and doubled slashes give empty names, so "/Grid" still starts here and not at
        // the root.
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            current = current->transformParent;
            if (!current) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* child : current->transformChildren) {
            // The first child of that name wins, and the search does not go back to try a later
            // namesake.
            if (child->ownerGameObject->name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::MarkSubtreeDirty() {
    isWorldDirty = true;
    transformChangeStamp = NextStamp();
    if (changeLog && !isLogged) changeLog->Add(*this);
    // Goes through MarkWorldDirty so that a child already dirty and stamped ends its branch early.
    for (Transform* child : transformChildren) child->MarkWorldDirty();
}

// Only unlinks; the cached world matrix is not marked dirty here, which is left to the caller.
void Transform::DetachFromParent() {
    if (!transformParent) return;
    auto& siblings = transformParent->transformChildren;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    transformParent = nullptr;
}

}  // namespace engine
