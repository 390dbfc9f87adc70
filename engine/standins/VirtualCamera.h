// Stand-in for a virtual-camera rig: each LateUpdate, while enabled, it places itself at its
// follow target plus the offset it had to that target when it began following it, turns to its
// look-at target, and hands that placement (with the shake of a CameraNoise on its object) and
// its lens to the main camera. Keep the camera on another object than the virtual camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class CameraNoise;
class Transform;

class VirtualCamera : public Component {
  public:
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    // The lens handed to the camera: the camera's own isOrthographic picks which size counts.
    float fieldOfView = 60;  // vertical, degrees
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    // The Perlin-noise stage on this object, or null.
    CameraNoise* noise() const;
    // The offset to the follow target that is being kept; valid once following has begun.
    Vec3 followOffset() const { return cameraFollowOffset; }

  protected:
    void LateUpdate() override;

  private:
    void Follow();
    void Aim();
    void Drive(Camera& camera);
    // The camera's placement is written only when it would change: the inverse of its parent's
    // placement that the write takes is the most of a still frame's work.
    void Place(Transform& camera, const Vec3& position, const Quat& rotation);
    bool isPlacedAlready(const Transform& camera, const Vec3& position, const Quat& rotation) const;

    // The last placement handed to the camera, what the write read of the camera's parent (its
    // placement, which the rig's own moves rewrite every frame, often with the same values) and
    // the camera's local placement it came to.
    struct Handed {
        const Transform* camera = nullptr;
        Vec3 position{0, 0, 0};
        Quat rotation = IdentityQuat();
        const Transform* parent = nullptr;
        Mat4 parentMatrix{1};
        Quat parentRotation = IdentityQuat();
        Vec3 localPosition{0, 0, 0};
        Quat localRotation = IdentityQuat();
    };

    Vec3 cameraFollowOffset{0, 0, 0};
    Ref<Transform> offsetTarget;  // the target `cameraFollowOffset` was taken from
    Handed handed;
};

}  // namespace engine
