// Tweens: the short way to start tweens on the engine's tween manager, e.g.
// `Tweens::MoveLocalX(transform, 3, 5).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo)`.
// Every tween plays at once from the value its target holds now.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

class Tweens {
  public:
    static Tween Move(Transform& target, const Vec3& to, float duration);
    static Tween MoveX(Transform& target, float to, float duration);
    static Tween MoveY(Transform& target, float to, float duration);
    static Tween MoveZ(Transform& target, float to, float duration);
    static Tween MoveLocal(Transform& target, const Vec3& to, float duration);
    static Tween MoveLocalX(Transform& target, float to, float duration);
    static Tween MoveLocalY(Transform& target, float to, float duration);
    static Tween MoveLocalZ(Transform& target, float to, float duration);
    // World rotation to Euler angles in degrees.
    static Tween Rotate(Transform& target, const Vec3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform& target, const Vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween ScaleTo(Transform& target, const Vec3& to, float duration);
    static Tween ScaleTo(Transform& target, float uniform, float duration);
    // A float such as an image's fill amount; the tween lives as long as `owner` (a component
    // or an object). The getter and setter must not create or kill tweens.
    template <class Owner>
    static Tween Float(const Owner& owner, std::function<float()> getter,
                       std::function<void(float)> setter, float to, float duration) {
        return Manager().FloatTo(IdOf(&owner), std::move(getter), std::move(setter), to, duration);
    }
    // An empty sequence, playing from now; append its tweens in the same call.
    static Sequence NewSequence();

  private:
    static TweenManager& Manager();
};

}  // namespace engine
