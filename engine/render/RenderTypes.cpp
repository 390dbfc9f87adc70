/*
 * Describes the renderer's enums, records and components to the content type registry by pairing
 * name strings with enum values or member pointers. RegisterRenderTypes adds the enums first, then
 * the types whose fields use them, such as Camera's clearFlags and MeshRenderer's mesh. The names
 * are literals, so renaming a C++ member does not change the name it is registered under.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/TextLabel.h"

namespace engine {

namespace {

// An enumerator added to one of these enums needs its own pair here, or the registry has no name
// for it.
void RegisterEnums(TypeRegistry& registry) {
    registry.RegisterEnum<CameraClearFlags>(
        "CameraClearFlags",
        {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}});
    registry.RegisterEnum<MeshKind>("MeshKind", {{"Cube", MeshKind::Cube},
                                                 {"Quad", MeshKind::Quad},
                                                 {"Sphere", MeshKind::Sphere},
                                                 {"ExtrudedSprite", MeshKind::ExtrudedSprite}});
    // No type registered below has a FogMode field; RenderSettings holds one but is not registered
    // here.
    registry.RegisterEnum<FogMode>("FogMode",
                                   {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
}

void RegisterSceneTypes(TypeRegistry& registry) {
    registry.RegisterRecord<SkyMaterial>("SkyMaterial", [](TypeBuilder<SkyMaterial>& t) {
        // The exponent is registered without a limit; Renderer::DrawSky raises values below 0.01
        // to 0.01 when it draws.
        t.Field("topColor", &SkyMaterial::topColor)
            .Field("horizonColor", &SkyMaterial::horizonColor)
            .Field("bottomColor", &SkyMaterial::bottomColor)
            .Field("exponent", &SkyMaterial::exponent);
    });
    registry.RegisterComponent<Camera>("Camera", [](TypeBuilder<Camera>& t) {
        t.Field("isOrthographic", &Camera::isOrthographic)
            .Field("orthographicSize", &Camera::orthographicSize)
            .Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("clearFlags", &Camera::clearFlags)
            .Field("depth", &Camera::depth);
    });
    registry.RegisterComponent<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
        // Only the public settings are listed. The registry index is run-time state that OnEnable
        // and OnDisable maintain, so it stays out.
        t.Field("mesh", &MeshRenderer::mesh)
            .Field("sprite", &MeshRenderer::sprite)
            .Field("color", &MeshRenderer::color)
            .Field("isLit", &MeshRenderer::isLit);
    });
    registry.RegisterComponent<TextLabel>("TextLabel", [](TypeBuilder<TextLabel>& t) {
        t.Field("text", &TextLabel::text)
            .Field("color", &TextLabel::color)
            .Field("fontSize", &TextLabel::fontSize)
            .Field("fontStyle", &TextLabel::fontStyle)
            .Field("alignment", &TextLabel::alignment);
    });
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    RegisterSceneTypes(registry);
}

}  // namespace engine
