// Where a finger touches a named object: an interface element at the centre of its rectangle, a
// world object where the main camera shows its position. Scripted input and the autoplayer both
// press objects this way.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace app {

class ScreenPoint {
  public:
    // The object's point on the screen in pixels (origin bottom-left); false with `why` set when
    // it has none (no main camera, or behind it), naming the object as `label`.
    static bool Of(const engine::GameObject& object, const std::string& label, engine::Vec2& point,
                   std::string& why);
};

}  // namespace app
