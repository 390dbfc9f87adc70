/*
 * Describes the interface's enums and components to a TypeRegistry by pairing text names with enum
 * values and member pointers. RegisterUiTypes is the way in: it passes one registry through four
 * helpers, the enums ahead of the components whose fields hold them. The names are string literals
 * of their own, so renaming a C++ member leaves its registered name as it was, and a new member is
 * not registered until a Field call for it is added.
 */
#include "engine/ui/UiTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The pairs are written out by hand, so an enumerator added in Image.h or Text.h has no name in
// the registry until its pair is added here.
void RegisterEnums(TypeRegistry& registry) {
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

void RegisterLayoutTypes(TypeRegistry& registry) {
    // GraphicIndex compares this same member with the value it recorded, so a sorting order
    // changed after a rebuild brings the next one without a call to MarkChanged.
    registry.RegisterComponent<Canvas>(
        "Canvas", [](TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); });
    registry.RegisterComponent<CanvasScaler>("CanvasScaler", [](TypeBuilder<CanvasScaler>& t) {
        t.Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    });
    // These are all the data members a RectTransform has. Its screen rectangle, pivot point and
    // scale are derived from them, the local scale and the parent at each query, so there is no
    // stored result to register.
    registry.RegisterComponent<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("sizeDelta", &RectTransform::sizeDelta)
            .Field("anchoredPosition", &RectTransform::anchoredPosition);
    });
}

void RegisterGraphicTypes(TypeRegistry& registry) {
    // The members color and isRaycastTarget are declared in Graphic, which is not registered
    // itself, so Image and Text each list them, and a further field of Graphic would need adding
    // to both. The type of &Image::color is a pointer to a member of Graphic, so Field has to
    // accept members of a base class.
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
    // The outline has no switch of its own: hasOutline derives it from outlineColor's alpha and
    // outlineWidth, which both start at 0, so a text shows an outline only once both are above 0.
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

void RegisterInteractionTypes(TypeRegistry& registry) {
    // Registered by name alone, with no callback, so no field of it is listed.
    registry.RegisterComponent<EventSystem>("EventSystem");
    registry.RegisterComponent<Button>("Button", [](TypeBuilder<Button>& t) {
        t.Field("onClick", &Button::onClick).Field("isInteractable", &Button::isInteractable);
    });
}

}  // namespace

void RegisterUiTypes(TypeRegistry& registry) {
    // The enums first: the fields that hold them need their names.
    RegisterEnums(registry);
    RegisterLayoutTypes(registry);
    // Image's imageType and fillMethod and Text's fontStyle and alignment are the fields that
    // depend on the enums above.
    RegisterGraphicTypes(registry);
    RegisterInteractionTypes(registry);
}

}  // namespace engine
