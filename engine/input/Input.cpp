#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Input* currentInput = nullptr;

// The mouse finger's key: no SDL touch device has this id.
constexpr int64_t MouseDevice = -2;

bool IsLifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}
}  // namespace

Input::Input(Engine& engine) : owner(&engine) {
    assert(!currentInput && "one Input at a time");
    currentInput = this;
    owner->AddSystem(this);
}

Input::~Input() {
    if (Engine::TryGet() == owner) owner->RemoveSystem(this);
    if (currentInput == this) currentInput = nullptr;
}

Input* Input::Current() {
    return currentInput;
}

void Input::Push(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::MouseDown:
        case InputEventType::MouseMove:
        case InputEventType::MouseUp:
            PushMouse(event);
            break;
        default:
            queued.push_back(event);
    }
}

// The mouse becomes the finger (MouseDevice, 0): the left button is the finger touching.
void Input::PushMouse(const InputEvent& event) {
    if (!isInputMouseAsFinger || event.mouseButton != InputEvent::LeftButton) return;
    InputEvent finger = InputEvent::Finger(InputEventType::FingerMove, 0, event.position);
    finger.deviceId = MouseDevice;
    if (event.type == InputEventType::MouseDown) {
        finger.type = InputEventType::FingerDown;
        isMouseFingerDown = true;
    } else if (event.type == InputEventType::MouseUp) {
        if (!isMouseFingerDown) return;
        finger.type = InputEventType::FingerUp;
        isMouseFingerDown = false;
    } else if (!isMouseFingerDown) {
        return;  // hovering is not touching
    }
    queued.push_back(finger);
}

void Input::SetMouseAsFinger(bool value) {
    if (!value && isMouseFingerDown) {
        InputEvent cancel = InputEvent::Finger(InputEventType::FingerCancel, 0, {});
        cancel.deviceId = MouseDevice;
        queued.push_back(cancel);
        isMouseFingerDown = false;
    }
    isInputMouseAsFinger = value;
}

void Input::CancelAll() {
    queued.clear();  // records of the fingers being taken away
    for (const LiveTouch& touch : live) {
        if (IsLifted(touch.touch.phase)) continue;
        InputEvent cancel = InputEvent::Finger(InputEventType::FingerCancel, touch.key.second, {});
        cancel.deviceId = touch.key.first;
        queued.push_back(cancel);
    }
    isMouseFingerDown = false;
}

void Input::BeginFrame() {
    std::erase_if(live, [](const LiveTouch& t) { return IsLifted(t.touch.phase); });
    for (LiveTouch& t : live) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2(0, 0);
    }
    // A finger that began or lifted in this frame has its phase; its later records wait for the
    // next frame, in their order, so every change is seen one phase at a time.
    std::vector<FingerKey> settled;
    std::vector<InputEvent> later;
    pressedKeys.clear();
    for (const InputEvent& event : queued) {
        if (event.type == InputEventType::KeyDown) {
            pressedKeys.push_back(event.key);
        } else if (!Apply(event, settled)) {
            later.push_back(event);
        }
    }
    queued.swap(later);
    currentTouches.clear();
    for (const LiveTouch& t : live) currentTouches.push_back(t.touch);
}

bool Input::Apply(const InputEvent& event, std::vector<FingerKey>& settled) {
    const FingerKey key{event.deviceId, event.fingerId};
    if (std::find(settled.begin(), settled.end(), key) != settled.end()) return false;
    LiveTouch* found = FindLive(key);
    if (!found) {
        // Moves and lifts of a finger that is not down have nothing to change.
        if (event.type != InputEventType::FingerDown) return true;
        Touch touch;
        touch.fingerId = FreeFingerId();
        touch.position = event.position;
        touch.phase = TouchPhase::Began;
        live.push_back({key, touch});
        settled.push_back(key);
        return true;
    }
    Touch& touch = found->touch;
    if (event.type == InputEventType::FingerCancel) {
        touch.phase = TouchPhase::Canceled;
        settled.push_back(key);
        return true;
    }
    // A second down without a lift in between moves the finger that is already down.
    touch.deltaPosition += event.position - touch.position;
    touch.position = event.position;
    if (event.type == InputEventType::FingerUp) {
        touch.phase = TouchPhase::Ended;
        settled.push_back(key);
    } else {
        const bool hasMoved = touch.deltaPosition != Vec2(0, 0);
        touch.phase = hasMoved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    return true;
}

bool Input::GetKeyDown(Key key) const {
    return std::find(pressedKeys.begin(), pressedKeys.end(), key) != pressedKeys.end();
}

Input::LiveTouch* Input::FindLive(const FingerKey& key) {
    for (LiveTouch& t : live) {
        if (t.key == key) return &t;
    }
    return nullptr;
}

int Input::FreeFingerId() const {
    for (int id = 0;; ++id) {
        const bool isTaken = std::any_of(
            live.begin(), live.end(), [id](const LiveTouch& t) { return t.touch.fingerId == id; });
        if (!isTaken) return id;
    }
}

}  // namespace engine
