/*
 * Forwards each tween request to the engine's one TweenManager, so callers need not have the
 * manager at hand. The methods differ mainly in the constants they fill in: world or own space,
 * and for single-axis moves the axis index. No state is kept here; the handle returned is the
 * manager's own.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

TweenManager& Tweens::Manager() {
    // Looked up on each call, so no reference to a manager is held between calls.
    return Engine::Get().tweens();
}

Tween Tweens::Move(Transform& target, const Vec3& to, float duration) {
    return Manager().MoveTo(target, to, duration, Space::World);
}

Tween Tweens::MoveX(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 0, to, duration, Space::World);
}

Tween Tweens::MoveY(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 1, to, duration, Space::World);
}

Tween Tweens::MoveZ(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 2, to, duration, Space::World);
}

Tween Tweens::MoveLocal(Transform& target, const Vec3& to, float duration) {
    return Manager().MoveTo(target, to, duration, Space::Self);
}

Tween Tweens::MoveLocalX(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 0, to, duration, Space::Self);
}

Tween Tweens::MoveLocalY(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 1, to, duration, Space::Self);
}

Tween Tweens::MoveLocalZ(Transform& target, float to, float duration) {
    return Manager().MoveAxisTo(target, 2, to, duration, Space::Self);
}

Tween Tweens::Rotate(Transform& target, const Vec3& eulerDegrees, float duration, RotateMode mode) {
    // The space counts for FullWay and Shortest; with WorldAxisAdd this call and RotateLocal do
    // the same.
    return Manager().RotateTo(target, eulerDegrees, duration, Space::World, mode);
}

Tween Tweens::RotateLocal(Transform& target, const Vec3& eulerDegrees, float duration,
                          RotateMode mode) {
    return Manager().RotateTo(target, eulerDegrees, duration, Space::Self, mode);
}

Tween Tweens::ScaleTo(Transform& target, const Vec3& to, float duration) {
    return Manager().ScaleTo(target, to, duration);
}

Tween Tweens::ScaleTo(Transform& target, float uniform, float duration) {
    // One number fills all three axes: a uniform of 2 gives the target scale (2, 2, 2).
    return Manager().ScaleTo(target, Vec3(uniform), duration);
}

Sequence Tweens::NewSequence() {
    return Manager().NewSequence();
}

}  // namespace engine
