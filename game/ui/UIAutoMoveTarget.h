// Moves its object to a world point in one second and then hides it, e.g. a coin flying to the
// purse. A new move stops the running one where it stands.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

namespace game {

class UIAutoMoveTarget : public engine::Component {
  public:
    static constexpr float MoveSeconds = 1;

    engine::Ref<engine::Transform> target;  // kept for the scene; the move is given its point
    float Speed = 10;                       // kept for the scene; the move always takes a second
    engine::Sequence seqMove;               // the running move

    // Moves the object to (x, y, 0) in world space over one second, then deactivates it.
    void MoveToPos(engine::Vec2 pos);
    // Stops the running move where it stands; the object stays active.
    void AnimMoveStop();
};

}  // namespace game
