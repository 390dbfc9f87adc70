// The endless loop every looping motion component plays: one tween, linear, repeated for as long
// as the object exists or until the loop is killed. The tween loops on its own rather than inside
// a sequence of one: the same motion, at a fraction of a sequence's cost per frame, and effects
// play many of these at once.
#pragma once

#include "engine/tween/Tween.h"

namespace game {

class FxLoop {
  public:
    // `tween`, playing from now, made linear and repeated without end.
    static engine::Tween Endless(engine::Tween tween, engine::LoopType type);
};

}  // namespace game
