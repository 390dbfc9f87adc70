/*
 * Turns one SDL event into at most one input record and keeps no state between calls. Translate
 * chooses by event type; finger positions go through FromNormalised and mouse positions through
 * FromWindow, and both flip the y axis. An empty result means the event yields no record.
 */
#include "engine/input/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

Vec2 FromNormalised(float x, float y, Vec2 screen) {
    // Clamped before the flip: y 0.25 on a screen 800 high gives 600, and y 1.2 gives 0.
    return Vec2(std::clamp(x, 0.0f, 1.0f) * screen.x, (1 - std::clamp(y, 0.0f, 1.0f)) * screen.y);
}

Vec2 FromWindow(int x, int y, Vec2 screen, Vec2 window) {
    if (window.x <= 0 || window.y <= 0) window = screen;
    const Vec2 scale = screen / window;
    // With a 400x300 window on an 800x600 screen, (100, 50) becomes (200, 500).
    const Vec2 pixels(static_cast<float>(x) * scale.x, screen.y - static_cast<float>(y) * scale.y);
    return glm::clamp(pixels, Vec2(0, 0), screen);
}

std::optional<InputEvent> FromFinger(const SDL_TouchFingerEvent& finger, Vec2 screen) {
    // Translate passes only the three finger events, so what is neither down nor up is a motion.
    InputEventType type = InputEventType::FingerMove;
    if (finger.type == SDL_FINGERDOWN) type = InputEventType::FingerDown;
    if (finger.type == SDL_FINGERUP) type = InputEventType::FingerUp;
    InputEvent event =
        InputEvent::Finger(type, finger.fingerId, FromNormalised(finger.x, finger.y, screen));
    event.deviceId = finger.touchId;
    return event;
}

std::optional<InputEvent> FromKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return std::nullopt;
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return InputEvent::KeyPress(Key::Back);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& event, Vec2 screenSize,
                                                        Vec2 windowSize) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return FromFinger(event.tfinger, screenSize);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const InputEventType type = event.type == SDL_MOUSEBUTTONDOWN
                                            ? InputEventType::MouseDown
                                            : InputEventType::MouseUp;
            // The button keeps SDL's number, by which Input::PushMouse drops all but the left one.
            return InputEvent::Mouse(
                type, FromWindow(event.button.x, event.button.y, screenSize, windowSize),
                event.button.button);
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A motion keeps the default left button, without which Input::PushMouse would drop
            // it.
            return InputEvent::Mouse(
                InputEventType::MouseMove,
                FromWindow(event.motion.x, event.motion.y, screenSize, windowSize));
        case SDL_KEYDOWN:
            return FromKey(event.key);
        default:
            return std::nullopt;
    }
}

}  // namespace engine
