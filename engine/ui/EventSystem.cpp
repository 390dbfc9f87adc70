/*
 * Finds what lies under a screen point and turns touches into button clicks. The queries walk
 * GraphicIndex's drawing order backwards, so the topmost graphic is met first. Each frame the
 * first enabled system copies the touches and remembers which button each finger landed on; a
 * release clicks only if that same button is under the finger again. The list of systems is
 * shared, while the presses belong to each system.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicIndex.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Enabled event systems in the order they were enabled; the first one handles touches.
std::vector<EventSystem*> enabledSystems;
}  // namespace

// When the first system is disabled, the next one in the list takes over.
EventSystem* EventSystem::current() {
    return enabledSystems.empty() ? nullptr : enabledSystems.front();
}

namespace {
bool IsHit(const GraphicIndex::Entry& entry, Vec2 screenPoint) {
    const Graphic& graphic = *entry.graphic;
    if (!graphic.isRaycastTarget || graphic.isDestroyPending()) return false;
    const RectTransform* rect = graphic.rectTransform();
    return rect && rect->ScreenRect().Contains(screenPoint);
}

RaycastResult ResultOf(const GraphicIndex::Entry& entry) {
    return {&entry.graphic->gameObject(), entry.graphic, entry.canvas, entry.canvas->sortingOrder};
}

// The topmost raycast target under the point, if any: the index lists them bottom first.
const GraphicIndex::Entry* TopmostHit(Vec2 screenPoint) {
    const std::vector<GraphicIndex::Entry>& entries = GraphicIndex::DrawOrder();
    const auto found = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const auto& entry) { return IsHit(entry, screenPoint); });
    // The pointer leads into the index's own list, so use it before anything can change that list.
    return found == entries.rend() ? nullptr : &*found;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    const std::vector<GraphicIndex::Entry>& entries = GraphicIndex::DrawOrder();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (IsHit(*entry, screenPoint)) hits.push_back(ResultOf(*entry));
    }
    return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 screenPoint) {
    return TopmostHit(screenPoint) != nullptr;
}

Button* EventSystem::ButtonAt(Vec2 screenPoint) {
    const GraphicIndex::Entry* top = TopmostHit(screenPoint);
    // Only the topmost hit counts: a raycast target with no button on or above it blocks any
    // button it covers.
    if (!top) return nullptr;
    // As with any handler, disabled buttons are passed over on the way up.
    for (Transform* t = &top->graphic->transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* button = dynamic_cast<Button*>(component.get());
            if (!button || button->isDestroyPending() || !button->isActiveAndEnabled()) continue;
            // A button that is not interactable ends the search, so the press does not pass to a
            // button further up.
            return button->isInteractable ? button : nullptr;
        }
    }
    return nullptr;
}

void EventSystem::Update() {
    const Input* input = Input::Current();
    // With several systems enabled, this keeps one touch from clicking more than once.
    if (!input || current() != this) return;
    // A click may change the interface; the touches of the frame stay as they were. The copy
    // keeps its room from frame to frame.
    frameTouches.assign(input->touches().begin(), input->touches().end());
    for (const Touch& touch : frameTouches) HandleTouch(touch);
}

void EventSystem::HandleTouch(const Touch& touch) {
    const auto press = std::find_if(presses.begin(), presses.end(),
                                    [&](const Press& p) { return p.fingerId == touch.fingerId; });
    switch (touch.phase) {
        case TouchPhase::Began:
            // A finger has at most one press; a leftover one under the same id is dropped, even if
            // the new touch lands on no button.
            if (press != presses.end()) presses.erase(press);
            if (Button* button = ButtonAt(touch.position)) {
                presses.push_back({touch.fingerId, button});
            }
            break;
        case TouchPhase::Ended: {
            if (press == presses.end()) break;
            Button* pressed = press->button.Get();
            // The press is removed before the click, because the click's operations may disable
            // this system and so clear the list that the iterator points into.
            presses.erase(press);
            // The null test is needed: over no button ButtonAt gives null too, and the two would
            // match.
            if (pressed && ButtonAt(touch.position) == pressed) pressed->Click();
            break;
        }
        case TouchPhase::Canceled:
            if (press != presses.end()) presses.erase(press);
            break;
        // Moving keeps the press, so a finger may slide off the button and back before it lifts.
        default:
            break;
    }
}

void EventSystem::OnEnable() {
    enabledSystems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(enabledSystems, this);
    // A finger still down from before cannot click once the system is enabled again; it must land
    // anew.
    presses.clear();
}

}  // namespace engine
