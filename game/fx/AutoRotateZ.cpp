#include "game/fx/AutoRotateZ.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/fx/FxLoop.h"

namespace game {

void AutoRotateZ::Start() {
    seqRotateZ.Kill();
    seqRotateZ = is360 ? FxLoop::Endless(Spin(), engine::LoopType::Restart)
                       : FxLoop::Endless(Rock(), engine::LoopType::Yoyo);
}

engine::Tween AutoRotateZ::Spin() {
    const float turn = isInverse ? -360.0f : 360.0f;
    return engine::Tweens::RotateLocal(transform(), {0, 0, turn}, Speed,
                                       engine::RotateMode::FullWay);
}

engine::Tween AutoRotateZ::Rock() {
    // Added to the rotation the object has when the loop is built, about the world Z axis.
    return engine::Tweens::Rotate(transform(), {0, 0, NextAngle}, Speed,
                                  engine::RotateMode::WorldAxisAdd);
}

void AutoRotateZ::AnimRotateZStop() {
    seqRotateZ.Kill();
}

}  // namespace game
