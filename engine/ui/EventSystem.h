// The interface's pointer handling: ray casts of a screen point against the raycast targets of the
// active canvases (topmost first), and, each frame, the presses and releases of the current
// touches that make buttons click. The program keeps one alive for the whole run.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {

class Button;
class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
};

class EventSystem : public Component {
  public:
    // Touches reach the interface while the game is paused, so the pause panel can be used.
    EventSystem() { SetRunsWhilePaused(true); }

    // The event system that handles touches: of the active, enabled ones, the first enabled;
    // null if none.
    static EventSystem* current();

    // Every raycast target under the point (pixels, origin bottom-left), topmost first: higher
    // canvas sorting order first, then the later drawn. Needs no event system.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    // True when at least one raycast target lies under the point.
    static bool IsPointerOverUI(Vec2 screenPoint);
    // The button that a press at the point lands on: the nearest enabled button on the topmost
    // hit or above it, when it is interactable; null otherwise.
    static Button* ButtonAt(Vec2 screenPoint);

  protected:
    // Turns this frame's touches into button presses and clicks.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Press {
        int fingerId = 0;
        Ref<Button> button;
    };

    void HandleTouch(const Touch& touch);

    std::vector<Press> presses;
    std::vector<Touch> frameTouches;
};

}  // namespace engine
