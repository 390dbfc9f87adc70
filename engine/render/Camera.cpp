/*
 * Keeps the list of enabled cameras and converts between world, view and screen coordinates. The
 * conversions start from CameraToWorld and count distance along +Z; FlipZ is applied just before a
 * projection. ScreenPointToRay is built on ScreenToWorldPoint, and WorldToScreenPoint goes the
 * other way. Pixel conversions read the Screen's size at the time of the call, so it must already
 * match the area being drawn.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Enabled cameras on active objects, in the order they were enabled.
std::vector<Camera*> enabledCameras;

// The camera's world placement without scale.
Mat4 CameraToWorld(const Transform& t) {
    // Scale is left out so that a scaled object neither stretches the view nor changes distances
    // in front of the camera.
    return glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
}

// Camera space here looks along +Z; the GL projections expect -Z.
const Mat4 FlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
}  // namespace

Camera* Camera::main() {
    for (Camera* camera : enabledCameras) {
        // Among several tagged cameras the one enabled first wins; disabling a camera and enabling
        // it again moves it to the end.
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return enabledCameras.empty() ? nullptr : enabledCameras.front();
}

void Camera::OnEnable() {
    enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabledCameras, this);
}

float Camera::aspect() const {
    return aspectOverride > 0 ? aspectOverride : Screen::aspect();
}

Mat4 Camera::viewMatrix() const {
    return FlipZ * glm::inverse(CameraToWorld(transform()));
}

Mat4 Camera::projectionMatrix() const {
    if (isOrthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec2 Camera::ToNdc(const Vec3& screenPoint) {
    return {screenPoint.x / Screen::width() * 2 - 1, screenPoint.y / Screen::height() * 2 - 1};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    const Vec2 ndc = ToNdc(screenPoint);
    const float distance = screenPoint.z;
    // Half the view's height at this distance. In perspective it grows with distance: 60 degrees
    // at 10 units gives 10 * tan(30 degrees), about 5.77.
    const float halfHeight =
        isOrthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, distance);
    return Vec3(CameraToWorld(transform()) * Vec4(local, 1));
}

Ray Camera::ScreenPointToRay(const Vec3& screenPoint) const {
    const Vec3 nearPoint = ScreenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, nearClipPlane));
    // Orthographic rays are parallel, while perspective rays spread out, so their direction is
    // taken from two points under the same pixel.
    if (isOrthographic) return {nearPoint, transform().forward()};
    const Vec3 farPoint = ScreenToWorldPoint(Vec3(screenPoint.x, screenPoint.y, farClipPlane));
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 local = Vec3(glm::inverse(CameraToWorld(transform())) * Vec4(world, 1));
    const Vec4 clip = projectionMatrix() * FlipZ * Vec4(local, 1);
    // Orthographic clip w is 1; perspective w is the distance, never 0 in front of the camera.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    // The z is taken from camera space, so the result can be passed back to ScreenToWorldPoint; it
    // is negative behind the camera.
    return {(ndc.x + 1) * 0.5f * Screen::width(), (ndc.y + 1) * 0.5f * Screen::height(), local.z};
}

}  // namespace engine
