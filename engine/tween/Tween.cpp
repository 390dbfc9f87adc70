/*
 * Passes calls to the manager, which ignores a handle whose slot is no longer current; a default
 * handle does nothing.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

bool Tween::IsActive() const {
    // Freeing a slot raises its generation, so an old handle fails here even after reuse.
    return manager && manager->IsCurrent(index, generation);
}

Tween Tween::SetEase(Ease ease) const {
    if (manager) manager->SetEase(*this, ease);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (manager) manager->SetLoops(*this, loops, type);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (manager) manager->SetOnComplete(*this, std::move(callback));
    return *this;
}

void Tween::Kill() const {
    if (manager) manager->Kill(*this);
}

}  // namespace engine
