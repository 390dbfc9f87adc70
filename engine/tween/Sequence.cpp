/*
 * Forwards chain building to the TweenManager, which holds the chain's state. Tweens and pauses go
 * through Add with a placement, while loops, completion and killing go through a Tween handle to
 * the same slot.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

bool Sequence::IsActive() const {
    return AsTween().IsActive();
}

Sequence Sequence::Append(Tween tween) const {
    if (manager) manager->Add(*this, TweenManager::Placement::Append, 0, tween);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    if (manager) manager->Add(*this, TweenManager::Placement::Join, 0, tween);
    return *this;
}

Sequence Sequence::Insert(float seconds, Tween tween) const {
    // Add turns negative or non-finite seconds into 0.
    if (manager) manager->Add(*this, TweenManager::Placement::Insert, seconds, tween);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // Add lengthens the chain and returns before it looks at the empty tween.
    if (manager) manager->Add(*this, TweenManager::Placement::Interval, seconds, {});
    return *this;
}

Sequence Sequence::SetLoops(int loops, LoopType type) const {
    AsTween().SetLoops(loops, type);
    return *this;
}

Sequence Sequence::OnComplete(std::function<void()> callback) const {
    AsTween().OnComplete(std::move(callback));
    return *this;
}

void Sequence::Kill() const {
    AsTween().Kill();
}

}  // namespace engine
