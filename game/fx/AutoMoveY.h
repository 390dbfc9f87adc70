// Moves its object back and forth along its local Y axis, from where it starts to NextY and
// back, for as long as the object exists.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AutoMoveY : public engine::Component {
  public:
    float NextY = 3;         // the far end of the movement: a local Y coordinate
    float Speed = 5;         // seconds for one pass there (and for the way back)
    engine::Tween seqMoveY;  // the running loop

    // Stops the loop where it stands; nothing restarts it. Bound in scenes.
    void AnimMoveYStop();

  protected:
    void Start() override;
};

}  // namespace game
