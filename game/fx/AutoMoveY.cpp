/*
 * Loops a local Y tween through FxLoop, killing the previous handle first so that a repeated start
 * leaves one loop running.
 */
#include "game/fx/AutoMoveY.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/fx/FxLoop.h"

namespace game {

void AutoMoveY::Start() {
    seqMoveY.Kill();
    seqMoveY = FxLoop::Endless(engine::Tweens::MoveLocalY(transform(), NextY, Speed),
                               engine::LoopType::Yoyo);
}

void AutoMoveY::AnimMoveYStop() {
    seqMoveY.Kill();
}

}  // namespace game
