#include "engine/standins/StandinTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/standins/Animator.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/Joystick.h"
#include "engine/standins/PostProcessLayer.h"
#include "engine/standins/PostProcessVolume.h"
#include "engine/standins/VirtualCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void RegisterVirtualCameraTypes(TypeRegistry& registry) {
    registry.RegisterComponent<VirtualCamera>("VirtualCamera", [](TypeBuilder<VirtualCamera>& t) {
        t.Field("follow", &VirtualCamera::follow)
            .Field("lookAt", &VirtualCamera::lookAt)
            .Field("fieldOfView", &VirtualCamera::fieldOfView)
            .Field("orthographicSize", &VirtualCamera::orthographicSize)
            .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
            .Field("farClipPlane", &VirtualCamera::farClipPlane);
    });
    registry.RegisterComponent<CameraNoise>("CameraNoise", [](TypeBuilder<CameraNoise>& t) {
        t.Field("amplitudeGain", &CameraNoise::amplitudeGain)
            .Field("frequencyGain", &CameraNoise::frequencyGain)
            .Field("positionAmplitude", &CameraNoise::positionAmplitude)
            .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
            .Field("frequency", &CameraNoise::frequency);
    });
}

}  // namespace

void RegisterStandinTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Joystick>("Joystick", [](TypeBuilder<Joystick>& t) {
        t.Field("handle", &Joystick::handle)
            .Field("handleRange", &Joystick::handleRange)
            .Field("deadZone", &Joystick::deadZone);
    });
    RegisterVirtualCameraTypes(registry);
    registry.RegisterComponent<Animator>(
        "Animator", [](TypeBuilder<Animator>& t) { t.Field("clips", &Animator::clips); });
    registry.RegisterComponent<PostProcessLayer>("PostProcessLayer");
    registry.RegisterComponent<PostProcessVolume>("PostProcessVolume");
}

}  // namespace engine
