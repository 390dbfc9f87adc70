#include "game/fx/FxLoop.h"

#include "engine/tween/Tweens.h"

namespace game {

engine::Sequence FxLoop::Endless(engine::Tween tween, engine::LoopType type) {
    return engine::Tweens::NewSequence()
        .Append(tween.SetEase(engine::Ease::Linear))
        .SetLoops(-1, type);
}

}  // namespace game
