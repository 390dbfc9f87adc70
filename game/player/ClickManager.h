// The one reader of the touch screen in a level: each frame it turns the current touches into the
// player controller's down, move and up calls, and keeps touches over the interface out of the
// world, so that pressing a button never picks up a tool. A drag belongs to the finger that
// picked the slot up: only that finger moves and drops it, and when that finger lifts over the
// interface or is taken away by the system the drag is cancelled, so the slot goes home. Mouse
// buttons are never read here.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "game/core/BaseGameEntity.h"

namespace game {

class ClickManager : public BaseGameEntity {
  public:
    bool isClick = false;                // designer flag; nothing reads it
    bool isClickHold = false;            // designer flag; nothing reads it
    engine::Vec3 mouseDownPos{0, 0, 0};  // the last position handed on by a down (or a move)
    bool isCheckUI = true;  // drop a touch's event while the first touch lies over the interface
    bool isWorldPoint = false;  // hand on world points instead of screen positions
    // Added to the screen position before the world conversion; z is the distance in front of the
    // camera at which the world point is taken.
    engine::Vec3 offcet{0, 0, 3};

    // True when the interface has at least one element under the first current touch (or under
    // (0, 0) when there is none).
    bool IsPointerOverUIObject() const;
    // Each takes a screen position (x, y, 0), converts it when isWorldPoint is set, and passes it
    // to the player controller's operation of the same name. The down tells whether it picked a
    // slot up.
    bool HandleTouchDown(engine::Vec3 position);
    void HandleTouch(engine::Vec3 position);
    void HandleTouchUp(engine::Vec3 position);

  protected:
    void Update() override;

  private:
    // The world point under (position + offcet), seen from the level camera.
    engine::Vec3 ToWorldPoint(const engine::Vec3& position) const;
    // False when the event is to be dropped because the pointer is over the interface.
    bool IsWorldTouch() const { return !isCheckUI || !IsPointerOverUIObject(); }
    void Dispatch(const engine::Touch& touch);
    // A lift or a cancel of the finger that holds the drag ends it; other fingers' do not.
    void EndTouch(const engine::Touch& touch, const engine::Vec3& position);
    // True when the touch's moves and lifts are for the open drag, or no drag is held by a finger.
    bool IsDragFingerOrNone(const engine::Touch& touch) const {
        return !dragFinger || *dragFinger == touch.fingerId;
    }

    std::optional<int> dragFinger;            // the finger whose press picked up the open drag
    std::vector<engine::Touch> frameTouches;  // this frame's touches, as they were read
};

}  // namespace game
