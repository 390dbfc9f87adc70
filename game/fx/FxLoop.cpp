/*
 * Makes the given tween linear and repeats it; -1 means endlessly.
 */
#include "game/fx/FxLoop.h"

#include "engine/tween/Tweens.h"

namespace game {

engine::Tween FxLoop::Endless(engine::Tween tween, engine::LoopType type) {
    return tween.SetEase(engine::Ease::Linear).SetLoops(-1, type);
}

}  // namespace game
