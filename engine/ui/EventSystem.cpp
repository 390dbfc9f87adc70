#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Enabled event systems in the order they were enabled; the first one handles touches.
std::vector<EventSystem*> enabledSystems;
}  // namespace

EventSystem* EventSystem::current() {
    return enabledSystems.empty() ? nullptr : enabledSystems.front();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    // Collected in drawing order (bottom first), then reversed so the topmost comes first.
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        for (Graphic* graphic : canvas->Graphics()) {
            if (!graphic->isRaycastTarget) continue;
            const RectTransform* rect = graphic->rectTransform();
            if (!rect || !rect->ScreenRect().Contains(screenPoint)) continue;
            hits.push_back({&graphic->gameObject(), graphic, canvas, canvas->sortingOrder});
        }
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 screenPoint) {
    return !RaycastAll(screenPoint).empty();
}

Button* EventSystem::ButtonAt(Vec2 screenPoint) {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // As with any handler, disabled buttons are passed over on the way up.
    for (Transform* t = &hits.front().gameObject->transform(); t; t = t->parent()) {
        for (Button* button : t->gameObject().GetComponents<Button>()) {
            if (button->isActiveAndEnabled()) return button->isInteractable ? button : nullptr;
        }
    }
    return nullptr;
}

void EventSystem::Update() {
    const Input* input = Input::Current();
    if (!input || current() != this) return;
    // A click may change the interface; the touches of the frame stay as they were.
    const std::vector<Touch> touches = input->touches();
    for (const Touch& touch : touches) HandleTouch(touch);
}

void EventSystem::HandleTouch(const Touch& touch) {
    const auto press = std::find_if(presses.begin(), presses.end(),
                                    [&](const Press& p) { return p.fingerId == touch.fingerId; });
    switch (touch.phase) {
        case TouchPhase::Began:
            if (press != presses.end()) presses.erase(press);
            if (Button* button = ButtonAt(touch.position)) {
                presses.push_back({touch.fingerId, button});
            }
            break;
        case TouchPhase::Ended: {
            if (press == presses.end()) break;
            Button* pressed = press->button.Get();
            presses.erase(press);
            if (pressed && ButtonAt(touch.position) == pressed) pressed->Click();
            break;
        }
        case TouchPhase::Canceled:
            if (press != presses.end()) presses.erase(press);
            break;
        default:
            break;
    }
}

void EventSystem::OnEnable() {
    enabledSystems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(enabledSystems, this);
    presses.clear();
}

}  // namespace engine
