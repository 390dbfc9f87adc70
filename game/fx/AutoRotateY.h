// Spins its object endlessly about its local Y axis, one full turn every Speed seconds; an object
// that starts turned jumps back to its start rotation after each turn.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AutoRotateY : public engine::Component {
  public:
    float Speed = 5;           // seconds for one full turn
    engine::Tween seqRotateY;  // the running loop

    // Stops the loop where it stands; nothing restarts it. Bound in scenes.
    void AnimRotateYStop();

  protected:
    void Start() override;
};

}  // namespace game
