// Placement of a game object: local position, rotation and scale under an optional parent, with the
// world placement derived (and cached until something above it changes).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class TransformChangeLog;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject& owner) : ownerGameObject(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *ownerGameObject; }

    const Vec3& localPosition() const { return transformLocalPosition; }
    const Quat& localRotation() const { return transformLocalRotation; }
    const Vec3& localScale() const { return transformLocalScale; }
    // Inline: tweens and physics write positions of many objects every frame.
    void SetLocalPosition(const Vec3& position) {
        transformLocalPosition = position;
        MarkWorldDirty();
    }
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    Vec3 localEulerAngles() const { return EulerFromQuat(transformLocalRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    // Scale in world space, ignoring any skew a rotated parent with non-uniform scale would add.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

    void Translate(const Vec3& offset, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& point) const;
    Vec3 InverseTransformPoint(const Vec3& point) const;
    Vec3 TransformDirection(const Vec3& direction) const { return rotation() * direction; }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    Transform* parent() const { return transformParent; }
    Transform& root();
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(transformChildren.size()); }
    Transform* GetChild(int index) const { return transformChildren.at(index); }
    const std::vector<Transform*>& children() const { return transformChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    // A descendant by a path of names separated by '/', e.g. "Grid/Field"; nullptr when missing.
    Transform* Find(std::string_view path) const;

    // Grows whenever the world placement may have changed; lets systems skip unchanged transforms.
    uint64_t changeStamp() const { return transformChangeStamp; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class TransformChangeLog;
    void MarkWorldDirty() {
        // A dirty transform's descendants are dirty too: nothing below it was read since.
        if (isWorldDirty && transformChangeStamp != 0) return;
        MarkSubtreeDirty();
    }
    void MarkSubtreeDirty();
    void DetachFromParent();

    // What a per-frame write touches comes first, together, so a tween or a physics sync of a
    // transform reads one cache line rather than several.
    Vec3 transformLocalPosition{0, 0, 0};
    Quat transformLocalRotation = IdentityQuat();
    Vec3 transformLocalScale{1, 1, 1};
    mutable bool isWorldDirty = true;
    bool isLogged = false;    // listed in changeLog since it was last taken, at logIndex
    uint16_t watchCount = 0;  // how many times changeLog was asked to watch it
    uint32_t watchIndex = 0;  // position in changeLog's watched list
    uint32_t logIndex = 0;
    uint64_t transformChangeStamp = 0;
    TransformChangeLog* changeLog = nullptr;
    GameObject* ownerGameObject;
    Transform* transformParent = nullptr;
    std::vector<Transform*> transformChildren;
    mutable Mat4 world{1};
};

}  // namespace engine
