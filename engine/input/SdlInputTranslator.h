// Turns SDL's finger and mouse events into the engine's input records: normalised finger
// positions (origin top-left, which can leave 0..1) and mouse window coordinates become pixels
// with the origin bottom-left, clamped to the screen. Mouse events that SDL made from touches are
// dropped, since the finger events carry those touches already. Escape and a phone's back button
// (the first press, not the key's repeats) become the Back key.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine {

class SdlInputTranslator {
  public:
    // `screenSize` is the drawable in pixels; `windowSize` the window in the coordinates of mouse
    // events, which differ from pixels on high-density displays (zero: the same as the screen).
    static std::optional<InputEvent> Translate(const SDL_Event& event, Vec2 screenSize,
                                               Vec2 windowSize = Vec2(0, 0));
};

}  // namespace engine
