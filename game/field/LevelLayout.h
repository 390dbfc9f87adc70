// Lays a level out from its field when the level is built, so that the view follows the falling
// tools down to the finish whatever the field's depth. The avatar never follows below a floor
// set by the camera's size; the level (slots, walls, field), the avatar and the camera rig are
// raised together until the finish blocks lie just under that floor, and the backdrop is
// stretched over the field's rows. A level file thus types no positions: its rows start under the
// slots and end where the follow ends.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class LevelLayout : public engine::Component {
  public:
    engine::Ref<engine::Transform> field;      // the field the level is laid out from
    engine::Ref<engine::Transform> backdrop;   // stretched over the field's rows
    engine::Ref<engine::Transform> player;     // the avatar, raised with the level
    engine::Ref<engine::Transform> cameraRig;  // raised with the level
    engine::Ref<engine::Camera> camera;        // its orthographic size sets the follow floor
    // How far the finish blocks' tops lie below the follow floor: the rows the view still shows
    // above the finish when the follow stops, with the finish in the middle of the view rather
    // than at its top edge. 0 puts the tops on the floor.
    float finishBelowFloor = 0;

    // The height the avatar's follow never goes below for a camera of the given orthographic
    // size, computed as the avatar computes it (5.5 for a size of 6).
    static float FollowFloor(float orthographicSize) { return orthographicSize / 6.0f * 5.5f; }

  protected:
    // Before any other object of the level wakes, so everything starts where it is laid out.
    void Awake() override;

  private:
    // Places and stretches the backdrop from the top row's height to the finish row's.
    void CoverRows(float top, float finish);
    void Raise(engine::Transform* moved, float height);
};

}  // namespace game
