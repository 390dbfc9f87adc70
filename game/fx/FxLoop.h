// The endless loop every looping motion component plays: one tween, linear, repeated for as long
// as the object exists or until the loop is killed.
#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace game {

class FxLoop {
  public:
    // A new sequence, playing from now, that repeats `tween` linearly without end.
    static engine::Sequence Endless(engine::Tween tween, engine::LoopType type);
};

}  // namespace game
