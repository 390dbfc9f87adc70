// The scene-wide look: fog (on/off, colour, linear/exponential/exponential squared, distances and
// density), the sky material drawn behind everything, and the simple light the meshes are shaded
// with. One set for the whole run, reached through Current(); a scene's controller applies its
// values when it starts.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct SkyMaterial;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene light as the mesh programs take it: the unit direction it shines in, its colour and the
// ambient level.
struct MeshLight {
    Vec3 direction{0, -1, 0};
    Vec3 color{1, 1, 1};
    float ambient = 0;
    bool operator==(const MeshLight&) const = default;
};

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0;  // linear fog: where it begins
    float fogEndDistance = 300;  // linear fog: where it hides everything
    float fogDensity = 0.01f;    // exponential fogs
    // Drawn behind the scene by cameras that clear to the sky; none: their background colour.
    const SkyMaterial* skybox = nullptr;
    // The direction the light shines in (world space), its colour and the ambient level.
    Vec3 lightDirection{-0.3f, -0.7f, 0.65f};
    Color lightColor{1, 1, 1, 1};
    float ambientIntensity = 0.55f;

    // The light with its direction made unit length (straight down when it has none).
    MeshLight meshLight() const;

    // The settings in force.
    static RenderSettings& Current();
    // Back to the defaults.
    static void Reset() { Current() = RenderSettings(); }
};

}  // namespace engine
