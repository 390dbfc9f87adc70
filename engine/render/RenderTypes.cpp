#include "engine/render/RenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

void RegisterEnums(TypeRegistry& registry) {
    registry.RegisterEnum<CameraClearFlags>(
        "CameraClearFlags",
        {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}});
    registry.RegisterEnum<MeshKind>("MeshKind", {{"Cube", MeshKind::Cube},
                                                 {"Quad", MeshKind::Quad},
                                                 {"Sphere", MeshKind::Sphere},
                                                 {"ExtrudedSprite", MeshKind::ExtrudedSprite}});
    registry.RegisterEnum<FogMode>("FogMode",
                                   {{"Linear", FogMode::Linear},
                                    {"Exponential", FogMode::Exponential},
                                    {"ExponentialSquared", FogMode::ExponentialSquared}});
    registry.RegisterEnum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    registry.RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                     {"Vertical", FillMethod::Vertical},
                                                     {"Radial360", FillMethod::Radial360}});
    registry.RegisterEnum<FontStyle>("FontStyle",
                                     {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    registry.RegisterEnum<TextAlignment>("TextAlignment",
                                         {{"UpperLeft", TextAlignment::UpperLeft},
                                          {"UpperCenter", TextAlignment::UpperCenter},
                                          {"UpperRight", TextAlignment::UpperRight},
                                          {"MiddleLeft", TextAlignment::MiddleLeft},
                                          {"MiddleCenter", TextAlignment::MiddleCenter},
                                          {"MiddleRight", TextAlignment::MiddleRight},
                                          {"LowerLeft", TextAlignment::LowerLeft},
                                          {"LowerCenter", TextAlignment::LowerCenter},
                                          {"LowerRight", TextAlignment::LowerRight}});
}

void RegisterSceneTypes(TypeRegistry& registry) {
    registry.RegisterRecord<SkyMaterial>("SkyMaterial", [](TypeBuilder<SkyMaterial>& t) {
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

void RegisterInterfaceTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Canvas>(
        "Canvas", [](TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); });
    registry.RegisterComponent<CanvasScaler>("CanvasScaler", [](TypeBuilder<CanvasScaler>& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    });
    registry.RegisterComponent<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("anchoredPosition", &RectTransform::anchoredPosition);
    });
    registry.RegisterComponent<Image>("Image", [](TypeBuilder<Image>& t) {
        t.Field("sprite", &Image::sprite)
            .Field("color", &Image::color)
            .Field("isRaycastTarget", &Image::isRaycastTarget)
            .Field("imageType", &Image::imageType)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("isFillClockwise", &Image::isFillClockwise)
            .Field("isPreserveAspect", &Image::isPreserveAspect);
    });
    registry.RegisterComponent<Text>("Text", [](TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("color", &Text::color)
            .Field("isRaycastTarget", &Text::isRaycastTarget)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("alignment", &Text::alignment)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("isWrapping", &Text::isWrapping)
            .Field("isBestFit", &Text::isBestFit)
            .Field("minFontSize", &Text::minFontSize)
            .Field("outlineColor", &Text::outlineColor)
            .Field("outlineWidth", &Text::outlineWidth);
    });
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    RegisterSceneTypes(registry);
    RegisterInterfaceTypes(registry);
}

}  // namespace engine
