// Moves its object back and forth along its local X axis, from where it starts to NextX and
// back, for as long as the object exists.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AutoMoveX : public engine::Component {
  public:
    float NextX = 3;         // the far end of the movement: a local X coordinate
    float Speed = 5;         // seconds for one pass there (and for the way back)
    engine::Tween seqMoveX;  // the running loop

    // Stops the loop where it stands; nothing restarts it. Bound in scenes.
    void AnimRotateYStop();

  protected:
    void Start() override;
};

}  // namespace game
