/*
 * Provides the one shared settings object and the light derived from it.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

MeshLight RenderSettings::meshLight() const {
    MeshLight light;
    // Normalizing a zero vector would divide by zero, so MeshLight's default stays.
    if (glm::length(lightDirection) > 0) light.direction = glm::normalize(lightDirection);
    light.color = Vec3(lightColor.r, lightColor.g, lightColor.b);
    light.ambient = ambientIntensity;
    return light;
}

}  // namespace engine
