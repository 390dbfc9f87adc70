// Spins its object endlessly about its local Z axis, one full turn every Speed seconds, or rocks it
// by NextAngle about the world Z axis and back, Speed seconds each way.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AutoRotateZ : public engine::Component {
  public:
    float Speed = 5;           // seconds for one turn, or for one swing
    bool is360 = true;         // spin in full turns; otherwise rock by NextAngle
    bool isInverse = false;    // when spinning, turn the other way (to -360 degrees)
    float NextAngle = 45;      // when rocking, the angle of the swing in degrees
    engine::Tween seqRotateZ;  // the running loop

    // Stops the loop where it stands; nothing restarts it. Bound in scenes.
    void AnimRotateZStop();

  protected:
    void Start() override;

  private:
    engine::Tween Spin();
    engine::Tween Rock();
};

}  // namespace game
