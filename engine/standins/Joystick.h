// Stand-in for an on-screen joystick: an interface widget (on an object with a RectTransform)
// that a finger pressing on it drags; its direction is the finger's offset from the widget's
// centre over its radius, at most 1 long. One instance exists at a time: the latest created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
struct Touch;

class Joystick : public Component {
  public:
    // The knob, moved with the finger; may be empty.
    Ref<RectTransform> handle;
    // How far the knob travels, as a fraction of the widget's radius.
    float handleRange = 1;
    // Directions shorter than this read as none.
    float deadZone = 0;

    // The joystick of the scene, or null when none exists.
    static Joystick* Instance();

    Vec2 direction() const { return stickDirection; }
    float Horizontal() const { return stickDirection.x; }
    float Vertical() const { return stickDirection.y; }
    bool isHeld() const { return heldFinger >= 0; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { Release(); }
    void OnDestroy() override;

  private:
    void TryGrab(const Touch& touch);
    void Drag(const Touch& touch);
    void Release();
    void PlaceHandle();

    int heldFinger = -1;
    Vec2 stickDirection{0, 0};
};

}  // namespace engine
