#include "game/ui/UIAutoMoveTarget.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void UIAutoMoveTarget::MoveToPos(engine::Vec2 pos) {
    seqMove.Kill();
    engine::GameObject& self = gameObject();
    // The tween dies with this object, so the callback never reaches a destroyed one.
    seqMove = engine::Tweens::NewSequence().Append(
        engine::Tweens::Move(transform(), engine::Vec3(pos.x, pos.y, 0), MoveSeconds)
            .OnComplete([&self] { self.SetActive(false); }));
}

void UIAutoMoveTarget::AnimMoveStop() {
    seqMove.Kill();
}

}  // namespace game
