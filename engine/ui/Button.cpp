#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/content/ComponentType.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::AddOnClick(Component& target, std::string_view operation) {
    const ComponentType* type = gameObject().engine().types().TypeOf(target);
    const OperationInfo* found = type ? type->FindOperation(operation) : nullptr;
    if (!found) return false;
    onClick.emplace_back(&target, found);
    return true;
}

void Button::Click() {
    if (!IsInteractable()) return;
    const std::string buttonName = gameObject().name();
    gameObject().engine().audio().Play(Audio::ButtonSound);
    // An operation may load a scene, rebind the button or destroy it: walk a copy.
    const std::vector<OperationBinding> bindings = onClick;
    TypeRegistry& types = gameObject().engine().types();
    for (size_t i = 0; i < bindings.size(); ++i) {
        Component* target = bindings[i].target();
        const OperationInfo* operation = bindings[i].operation();
        if (!target || !operation) {
            Log::Warning("button " + buttonName + ": onClick[" + std::to_string(i) +
                         "] has no target");
            continue;
        }
        types.InvokeOperation(*target, operation->name);
    }
}

Color Button::StateColor(const Color& base, bool isPressed, bool isGreyed) {
    Color shown = base;
    if (isGreyed) {
        // Rec. 601 luma: the grey keeps the face's brightness, so dark buttons stay dark.
        const float grey = (0.299f * base.r + 0.587f * base.g + 0.114f * base.b) * GreyShade;
        shown = Color{grey, grey, grey, base.a};
    }
    if (isPressed) {
        shown.r *= PressedShade;
        shown.g *= PressedShade;
        shown.b *= PressedShade;
    }
    return shown;
}

void Button::Update() {
    const Input* input = Input::Current();
    isButtonPressed = false;
    if (input && EventSystem::current()) {
        for (const Touch& touch : input->touches()) FollowFinger(touch);
    }
    ShowState();
}

// The same rule as a click: a press is the finger landing on the button, and it counts while
// the finger is over it. Where the finger is matters only when it lands and while it holds this
// button down, so other fingers cost no ray cast.
void Button::FollowFinger(const Touch& touch) {
    const auto found = std::find(pressingFingers.begin(), pressingFingers.end(), touch.fingerId);
    switch (touch.phase) {
        case TouchPhase::Began:
            if (found != pressingFingers.end()) pressingFingers.erase(found);
            if (IsOver(touch)) {
                pressingFingers.push_back(touch.fingerId);
                isButtonPressed = true;
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!isButtonPressed && found != pressingFingers.end()) isButtonPressed = IsOver(touch);
            break;
        default:  // lifted or taken away
            if (found != pressingFingers.end()) pressingFingers.erase(found);
            break;
    }
}

bool Button::IsOver(const Touch& touch) const {
    return EventSystem::ButtonAt(touch.position) == this;
}

void Button::ShowState() {
    Graphic* graphic = GetComponent<Graphic>();
    if (!graphic) return;
    if (shaded.Get() != graphic || graphic->color != shownColor) {
        // First shown, or the game set a colour since: that colour is the face's own now.
        shaded = graphic;
        ownColor = graphic->color;
    }
    shownColor = StateColor(ownColor, isButtonPressed, isDimmed || !isInteractable);
    graphic->color = shownColor;
}

void Button::OnDisable() {
    pressingFingers.clear();
    isButtonPressed = false;
    RestoreColor();
}

void Button::RestoreColor() {
    Graphic* graphic = shaded.Get();
    if (graphic && graphic->color == shownColor) graphic->color = ownColor;
    shaded = nullptr;
}

}  // namespace engine
