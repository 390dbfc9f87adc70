/*
 * Gives FxLoop a full local turn with Restart, so each turn runs the same way; Yoyo would unwind
 * every second one.
 */
#include "game/fx/AutoRotateY.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/fx/FxLoop.h"

namespace game {

void AutoRotateY::Start() {
    seqRotateY.Kill();
    seqRotateY = FxLoop::Endless(
        engine::Tweens::RotateLocal(transform(), {0, 360, 0}, Speed, engine::RotateMode::FullWay),
        engine::LoopType::Restart);
}

void AutoRotateY::AnimRotateYStop() {
    seqRotateY.Kill();
}

}  // namespace game
