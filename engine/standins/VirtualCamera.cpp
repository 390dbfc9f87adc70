#include "engine/standins/VirtualCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/standins/CameraNoise.h"

namespace engine {

namespace {
// The rotation whose forward (+Z) points along `direction`, keeping world up where it can.
Quat LookRotation(const Vec3& direction) {
    Vec3 up(0, 1, 0);
    if (glm::length(glm::cross(direction, up)) < 1e-6f) up = Vec3(0, 0, 1);
    return glm::quatLookAtLH(direction, up);
}
}  // namespace

CameraNoise* VirtualCamera::noise() const {
    return GetComponent<CameraNoise>();
}

void VirtualCamera::LateUpdate() {
    Follow();
    Aim();
    if (Camera* camera = Camera::main()) Drive(*camera);
}

void VirtualCamera::Follow() {
    Transform* target = follow.Get();
    if (!target) {
        offsetTarget.Reset();
        return;
    }
    if (offsetTarget.Get() != target) {
        cameraFollowOffset = transform().position() - target->position();
        offsetTarget = target;
    }
    transform().SetPosition(target->position() + cameraFollowOffset);
}

void VirtualCamera::Aim() {
    const Transform* target = lookAt.Get();
    if (!target) return;
    const Vec3 direction = target->position() - transform().position();
    if (glm::length(direction) < 1e-6f) return;
    transform().SetRotation(LookRotation(glm::normalize(direction)));
}

void VirtualCamera::Drive(Camera& camera) {
    Vec3 position = transform().position();
    Quat rotation = transform().rotation();
    if (CameraNoise* shake = noise(); shake && shake->enabled()) {
        shake->Advance(gameObject().engine().time().deltaTime);
        // The levels keep the shake still but for a shock: then the noise need not be read.
        if (!shake->isStill()) {
            const CameraNoise::Offsets offsets = shake->CurrentOffsets();
            position += rotation * offsets.position;
            rotation = rotation * QuatFromEuler(offsets.rotation);
        }
    }
    Place(camera.transform(), position, rotation);
    camera.fieldOfView = fieldOfView;
    camera.orthographicSize = orthographicSize;
    camera.nearClipPlane = nearClipPlane;
    camera.farClipPlane = farClipPlane;
}

void VirtualCamera::Place(Transform& camera, const Vec3& position, const Quat& rotation) {
    if (isPlacedAlready(camera, position, rotation)) return;
    camera.SetPositionAndRotation(position, rotation);
    handed.camera = &camera;
    handed.position = position;
    handed.rotation = rotation;
    handed.parent = camera.parent();
    if (handed.parent) {
        handed.parentMatrix = handed.parent->localToWorldMatrix();
        handed.parentRotation = handed.parent->rotation();
    }
    handed.localPosition = camera.localPosition();
    handed.localRotation = camera.localRotation();
}

// The write makes the camera's local placement from the placement asked for, the parent's matrix
// and the parent's rotation alone: with all of them as they were, it would write what is there.
bool VirtualCamera::isPlacedAlready(const Transform& camera, const Vec3& position,
                                    const Quat& rotation) const {
    if (&camera != handed.camera || camera.parent() != handed.parent) return false;
    if (position != handed.position || rotation != handed.rotation) return false;
    if (camera.localPosition() != handed.localPosition ||
        camera.localRotation() != handed.localRotation) {
        return false;
    }
    const Transform* parent = camera.parent();
    return !parent || (parent->localToWorldMatrix() == handed.parentMatrix &&
                       parent->rotation() == handed.parentRotation);
}

}  // namespace engine
