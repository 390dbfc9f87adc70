// Switches its object off a fixed time after each activation, and optionally destroys it then (or
// hands it back to its template's pool when it came from one): short visual effects put it on so
// that they clean up after themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

class AutoDisableVFX : public engine::Component {
  public:
    float ShowSeconds = 1;   // seconds the object stays active after each activation
    bool isDestroy = false;  // destroy the object right after hiding it

    // The countdown of one activation: waits ShowSeconds, hides the object, destroys it if asked.
    // It ends without effect when someone else hides the object first.
    engine::Routine WaitForVisibleOff();

  protected:
    void OnEnable() override;

  private:
    // Only the countdown of the latest activation runs, so re-enabling the component alone does
    // not leave an older, earlier countdown behind.
    engine::RoutineHandle countdown;
};

}  // namespace game
