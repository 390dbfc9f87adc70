// The plain input records that reach the Input service: finger and mouse events as the platform
// layer, a script or a test delivers them, already in pixels with the origin at the bottom-left,
// and the presses of the few keys the game reads.
// Queue them with `Input::Current()->Push(event)`; the next frame turns them into touches.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,  // the system took the finger away (e.g. the app lost focus)
    MouseDown,
    MouseMove,
    MouseUp,
    KeyDown,
};

// The keys the game reads. Back is Escape on a keyboard and the back button of a phone.
enum class Key { None, Back };

struct InputEvent {
    // Mouse buttons as SDL numbers them.
    static constexpr int LeftButton = 1;

    InputEventType type = InputEventType::FingerDown;
    // A finger is known by its device and id together: ids are keys, never indices.
    int64_t deviceId = 0;
    int64_t fingerId = 0;
    Vec2 position{0, 0};           // pixels, origin bottom-left; unused by FingerCancel
    int mouseButton = LeftButton;  // Mouse* records only
    Key key = Key::None;           // KeyDown records only

    static InputEvent Finger(InputEventType type, int64_t fingerId, Vec2 position) {
        InputEvent event;
        event.type = type;
        event.fingerId = fingerId;
        event.position = position;
        return event;
    }
    static InputEvent Mouse(InputEventType type, Vec2 position, int button = LeftButton) {
        InputEvent event;
        event.type = type;
        event.position = position;
        event.mouseButton = button;
        return event;
    }
    static InputEvent KeyPress(Key key) {
        InputEvent event;
        event.type = InputEventType::KeyDown;
        event.key = key;
        return event;
    }
};

}  // namespace engine
