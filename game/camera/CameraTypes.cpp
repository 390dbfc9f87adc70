/*
 * Describes the camera controller to the type registry, pairing each content name with the member
 * it fills. Some of the listed values do not last beyond Start: it looks up virtualCamera and
 * noise again, and CameraAutoSize recomputes the initial size, target aspect and both angles when
 * it has its two cameras.
 */
#include "game/camera/CameraTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyMaterial.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/VirtualCamera.h"
#include "game/camera/CameraController.h"
#include "game/core/BaseGameEntity.h"

namespace game {

void RegisterCameraTypes(engine::TypeRegistry& registry) {
    using C = CameraController;
    registry.RegisterComponent<C>("CameraController", [](auto& t) {
        // The strings are the keys content uses, so renaming a member is harmless but changing its
        // string is not.
        t.template Inherit<BaseGameEntity>()
            .Field("main", &C::main)
            .Field("skybox", &C::skybox)
            .Field("DefaultResolution", &C::DefaultResolution)
            .Field("WidthOrHeight", &C::WidthOrHeight)
            .Field("isFog", &C::isFog)
            .Field("fogColor", &C::fogColor)
            .Field("fogMode", &C::fogMode)
            .Field("fogStartDistance", &C::fogStartDistance)
            .Field("fogEndDistance", &C::fogEndDistance)
            .Field("offPostProcessDevice", &C::offPostProcessDevice)
            .Field("virtualCamera", &C::virtualCamera)
            .Field("noise", &C::noise)
            .Field("initialSize", &C::initialSize)
            .Field("targetAspect", &C::targetAspect)
            .Field("initialFov", &C::initialFov)
            .Field("horizontalFov", &C::horizontalFov);
    });
}

}  // namespace game
