/*
 * Turns one finger's touches into a direction and moves the knob to match. Update offers touches
 * to TryGrab until one takes hold, then passes only that finger's touches to Drag, which calls
 * Release when the finger lifts or is cancelled. A file-level reference, set in Awake, serves
 * Instance().
 */
#include "engine/standins/Joystick.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Ref<Joystick> instance;
}  // namespace

Joystick* Joystick::Instance() {
    return instance.Get();
}

void Joystick::Awake() {
    instance = this;
}

void Joystick::OnDestroy() {
    // A newer joystick may have replaced this one in the reference, and must stay there.
    if (instance.Get() == this) instance.Reset();
}

void Joystick::Update() {
    const Input* input = Input::Current();
    if (!input) return;
    for (const Touch& touch : input->touches()) {
        if (!isHeld()) {
            TryGrab(touch);
        } else if (touch.fingerId == heldFinger) {
            Drag(touch);
        }
    }
}

// A finger grabs the joystick when it lands on it: its topmost interface hit is the widget or an
// element below it.
void Joystick::TryGrab(const Touch& touch) {
    if (touch.phase != TouchPhase::Began) return;
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(touch.position);
    if (hits.empty()) return;
    const Transform& hit = hits.front().gameObject->transform();
    if (!hit.IsChildOf(transform())) return;
    heldFinger = touch.fingerId;
    Drag(touch);
}

void Joystick::Drag(const Touch& touch) {
    // Tested before the rectangle is read, so a lifted finger lets go even if the widget has no
    // usable size.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        Release();
        return;
    }
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Rect area = rect->ScreenRect();
    const float radius = area.width * 0.5f;
    if (radius <= 0) return;
    // With a width of 200 the radius is 100: a finger 150 to the right gives (1.5, 0), cut to (1,
    // 0), and one 30 to the right gives (0.3, 0), which a deadZone of 0.4 turns into zero.
    Vec2 offset = (touch.position - area.center()) / radius;
    const float length = glm::length(offset);
    if (length > 1) offset /= length;
    stickDirection = length < deadZone ? Vec2(0, 0) : offset;
    PlaceHandle();
}

void Joystick::Release() {
    heldFinger = -1;
    stickDirection = Vec2(0, 0);
    PlaceHandle();
}

void Joystick::PlaceHandle() {
    RectTransform* knob = handle.Get();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!knob || !rect) return;
    // With sizeDelta.x 200 and handleRange 0.5, a full push right puts the knob at x = 50.
    knob->anchoredPosition = stickDirection * (rect->sizeDelta.x * 0.5f * handleRange);
}

}  // namespace engine
