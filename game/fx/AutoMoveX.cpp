/*
 * Hands a local X tween to FxLoop with Yoyo, so every second pass runs back, and keeps its handle
 * for stopping.
 */
#include "game/fx/AutoMoveX.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/fx/FxLoop.h"

namespace game {

void AutoMoveX::Start() {
    seqMoveX.Kill();
    seqMoveX = FxLoop::Endless(engine::Tweens::MoveLocalX(transform(), NextX, Speed),
                               engine::LoopType::Yoyo);
}

void AutoMoveX::AnimRotateYStop() {
    seqMoveX.Kill();
}

}  // namespace game
