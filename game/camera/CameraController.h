// The camera of a level scene: applies the level's fog and sky, fits the view to the screen's
// shape (again whenever the shape changes, as a resized window's does), and offers a short shake
// and a teleport of a followed target. The view itself comes from the virtual camera on this
// object, which drives the real camera `main`.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Camera;
class CameraNoise;
class Transform;
class VirtualCamera;
struct SkyMaterial;
}  // namespace engine

namespace game {

class CameraController : public BaseGameEntity {
  public:
    // The camera controller of the current scene; set when it is created.
    static inline engine::Ref<CameraController> Instance;

    static constexpr float defSize = 6.0f;  // the usual orthographic size; nothing reads it

    engine::Ref<engine::Camera> main;             // the camera that renders the level
    const engine::SkyMaterial* skybox = nullptr;  // made the scene's sky when set
    engine::Vec2 DefaultResolution{1080, 1920};   // the screen the view is authored for
    float WidthOrHeight = 0;  // 0 keeps the design width visible, 1 the height; clamped to [0, 1]
    bool isFog = false;
    engine::Color fogColor{207 / 255.0f, 221 / 255.0f, 231 / 255.0f, 1};
    engine::FogMode fogMode = engine::FogMode::Linear;
    float fogStartDistance = 2000;
    float fogEndDistance = 5000;
    bool offPostProcessDevice = false;  // switch off the post-processing on main's object
    engine::Ref<engine::VirtualCamera> virtualCamera;  // found on this object at start
    engine::Ref<engine::CameraNoise> noise;            // the virtual camera's shake
    float initialSize = 0;                             // main's orthographic size as authored
    float targetAspect = 0;                            // the design aspect, width / height
    float initialFov = 0;       // main's vertical field of view as authored, degrees
    float horizontalFov = 120;  // the horizontal field of view of the design aspect, degrees

    // The vertical field of view (degrees) that shows hFovInDeg horizontally at aspectRatio.
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    // Takes main's authored lens and fits the virtual camera's lens to the screen; done at start.
    void CameraAutoSize();
    // Fits the virtual camera's lens to the screen's present shape from the authored lens that
    // CameraAutoSize took.
    void FitLens();
    // Moves `target` to newPos and re-aims both cameras at it; the virtual camera takes over again
    // after `time` seconds. Start it on this controller.
    engine::Routine TeleportInNewPos(engine::Ref<engine::Transform> target, engine::Vec3 newPos,
                                     float time);
    // A one-second shake of the view; leaves the shake off.
    engine::Routine Shock();

  protected:
    void Awake() override { Instance = this; }
    void Start() override;
    // Fits the lens again when the screen has changed shape since the last fit.
    void Update() override;

  private:
    void ApplyRenderSettings() const;
    void SwitchOffPostProcess() const;
    // Places `object` at `position` facing `target`.
    static void PlaceLookingAt(engine::Transform& object, const engine::Vec3& position,
                               const engine::Vec3& target);

    float fittedAspect = 0;  // the screen shape of the last fit; 0 before the first
};

}  // namespace game
