// The camera component: where the scene is seen from and how it is projected (orthographic or
// perspective), with the conversions between screen pixels (origin bottom-left) and the world.
// A camera looks along its transform's forward (+Z), with +X to the right and +Y up on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera final : public Component {
  public:
    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();

    bool isOrthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Cameras draw in increasing depth; the highest depth is drawn last.
    float depth = 0;

    // Width over height: the screen's unless SetAspect fixed it.
    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }

    // World to camera (right-handed view space looking down -Z, as the projections expect).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The ray from the near plane through a screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    // The world point at a screen point (x, y in pixels) and z world units in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    // The screen point (pixels) of a world point; z is its distance along the view direction.
    Vec3 WorldToScreenPoint(const Vec3& world) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Screen point to normalised device coordinates (-1..1).
    static Vec2 ToNdc(const Vec3& screenPoint);

    float aspectOverride = 0;
};

}  // namespace engine
