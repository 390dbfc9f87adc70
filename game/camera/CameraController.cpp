/*
 * Sets up the view of a level and keeps it fitted to the screen. Start finds the virtual camera,
 * applies sky and fog, then lets CameraAutoSize record the authored lens, from which FitLens
 * computes the lens for the current shape. Update repeats only FitLens, so each fit starts from
 * the authored values and errors do not build up. The shake and the teleport are routines that
 * spread their steps over time and check their references again after waiting.
 */
#include "game/camera/CameraController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/PostProcessLayer.h"
#include "engine/standins/PostProcessVolume.h"
#include "engine/standins/VirtualCamera.h"

namespace game {

// The formula also works the other way: given a vertical angle and the inverse aspect it returns
// the horizontal one, as CameraAutoSize uses it. At 1080x1920, 60 degrees vertical is about 36
// horizontal; showing those 36 at an aspect of 0.5 takes about 66 vertical.
float CameraController::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    const float a = std::atan(std::tan(hFovInDeg * 0.017453292f * 0.5f) / aspectRatio);
    return (a + a) * 57.29578f;
}

void CameraController::Start() {
    // Looked up first, because CameraAutoSize below cannot fit anything without it.
    virtualCamera = GetComponent<engine::VirtualCamera>();
    noise = virtualCamera ? virtualCamera->noise() : nullptr;
    ApplyRenderSettings();
    if (offPostProcessDevice) SwitchOffPostProcess();
    CameraAutoSize();
}

void CameraController::ApplyRenderSettings() const {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    // With no skybox set, the sky already in the render settings stays.
    if (skybox) settings.skybox = skybox;
    // All five are applied with fog off too, so a later switch-on shows the level's own fog.
    settings.fog = isFog;
    settings.fogColor = fogColor;
    settings.fogMode = fogMode;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

void CameraController::SwitchOffPostProcess() const {
    if (!main) return;
    if (auto* layer = main->GetComponent<engine::PostProcessLayer>()) layer->SetEnabled(false);
    if (auto* volume = main->GetComponent<engine::PostProcessVolume>()) volume->SetEnabled(false);
}

void CameraController::CameraAutoSize() {
    // Without the two cameras there is no lens to fit; say so rather than fail later.
    if (!main || !virtualCamera) {
        engine::Log::Error(gameObject().name() +
                           ": the camera fit needs `main` and a VirtualCamera on this object");
        return;
    }
    // Taken from main before the first fit. The virtual camera drives main afterwards, so running
    // this again later would take a fitted lens for the authored one.
    initialSize = main->orthographicSize;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    initialFov = main->fieldOfView;
    horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
    FitLens();
}

void CameraController::Update() {
    // A fittedAspect of 0 means no fit has been made, so there may be no authored lens to work
    // from yet.
    if (fittedAspect > 0 && main && virtualCamera && main->aspect() != fittedAspect) FitLens();
}

void CameraController::FitLens() {
    if (!main || !virtualCamera) return;
    fittedAspect = main->aspect();
    const float t = std::clamp(WidthOrHeight, 0.0f, 1.0f);
    if (main->isOrthographic) {
        // A narrower screen needs a larger size to keep the design width: size 10 authored for
        // 0.5625 becomes 11.25 at an aspect of 0.5.
        const float widthSize = initialSize * (targetAspect / main->aspect());
        // Blends from the width fit at t = 0 to the authored size at t = 1; halfway, 11.25 and 10
        // give 10.625.
        virtualCamera->orthographicSize = widthSize + (initialSize - widthSize) * t;
    } else {
        const float widthFov = CalcVerticalFov(horizontalFov, main->aspect());
        virtualCamera->fieldOfView = widthFov + (initialFov - widthFov) * t;
    }
}

engine::Routine CameraController::Shock() {
    if (noise) {
        noise->amplitudeGain = 1;
        noise->frequencyGain = 1;
    }
    co_await engine::WaitForSeconds(1);
    // Checked again, since the noise may have gone during the wait.
    if (noise) {
        noise->amplitudeGain = 0;
        noise->frequencyGain = 0;
    }
    co_await engine::NextFrame();
}

void CameraController::PlaceLookingAt(engine::Transform& object, const engine::Vec3& position,
                                      const engine::Vec3& target) {
    object.SetPosition(position);
    const engine::Vec3 direction = target - position;
    // With both points in one place there is no direction to normalise, so the object keeps its
    // rotation.
    if (glm::length(direction) < 1e-6f) return;
    // Forward is +Z; world up unless the view is straight up or down.
    engine::Vec3 up(0, 1, 0);
    // A direction parallel to the up vector gives a zero cross product, from which no rotation can
    // be built.
    if (glm::length(glm::cross(direction, up)) < 1e-6f) up = engine::Vec3(0, 0, 1);
    object.SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

engine::Routine CameraController::TeleportInNewPos(engine::Ref<engine::Transform> target,
                                                   engine::Vec3 newPos, float time) {
    if (!target || !virtualCamera) co_return;
    // The cameras keep the offset they had to the target: the teleport point is the target's new
    // position plus that offset.
    const engine::Vec3 offset = transform().position() - target->position();
    // The offset above has to be measured before this move, or it would already include the jump.
    target->SetPosition(newPos);
    // The virtual camera lets go of the target and is switched off before the cameras are placed,
    // and stays off until the wait ends.
    virtualCamera->follow.Reset();
    virtualCamera->lookAt.Reset();
    virtualCamera->SetEnabled(false);
    // A camera at (0, 10, -8) with the target at (0, 0, 2) has the offset (0, 10, -10); a move to
    // (50, 0, 0) puts it at (50, 10, -10).
    const engine::Vec3 teleportPos = newPos + offset;
    // This object first: the main camera may be its child and would move with it.
    PlaceLookingAt(transform(), teleportPos, newPos);
    if (main) PlaceLookingAt(main->transform(), teleportPos, newPos);
    virtualCamera->follow = target;
    virtualCamera->lookAt = target;
    co_await engine::WaitForSeconds(time);
    // The virtual camera may have been destroyed during the wait.
    if (virtualCamera) virtualCamera->SetEnabled(true);
    co_await engine::NextFrame();
}

}  // namespace game
