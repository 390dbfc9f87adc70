/*
 * Keeps a dense list of watched transforms and an ordered list of changed ones; each transform
 * stores its index in both, so adding and removing need no search. Add appends to the changed
 * list, Take drains it, and Forget takes a transform out of both.
 */
#include "engine/core/TransformChangeLog.h"

#include <cassert>

#include "engine/core/Transform.h"

namespace engine {

TransformChangeLog::~TransformChangeLog() {
    for (Transform* transform : watched) {
        transform->changeLog = nullptr;
        transform->watchCount = 0;
        transform->isLogged = false;
    }
}

void TransformChangeLog::Watch(Transform& transform) {
    assert((!transform.changeLog || transform.changeLog == this) && "one change log at a time");
    if (transform.watchCount++ > 0) return;
    transform.changeLog = this;
    transform.watchIndex = static_cast<uint32_t>(watched.size());
    watched.push_back(&transform);
}

void TransformChangeLog::Unwatch(Transform& transform) {
    // A transform that belongs to another log, or to none, keeps its count untouched.
    if (transform.changeLog != this || --transform.watchCount > 0) return;
    Forget(transform);
}

void TransformChangeLog::Forget(Transform& transform) {
    // The log keeps its order; a forgotten entry is left empty.
    if (transform.isLogged) changed[transform.logIndex] = nullptr;
    // The last entry fills the gap: forgetting index 0 of three moves the entry at 2 to 0.
    Transform* last = watched.back();
    watched[transform.watchIndex] = last;
    last->watchIndex = transform.watchIndex;
    watched.pop_back();
    transform.changeLog = nullptr;
    transform.watchCount = 0;
    transform.isLogged = false;
}

const std::vector<Transform*>& TransformChangeLog::Take() {
    taken.clear();
    for (Transform* transform : changed) {
        if (!transform) continue;
        // Cleared so that the next change can log it again.
        transform->isLogged = false;
        taken.push_back(transform);
    }
    changed.clear();
    return taken;
}

void TransformChangeLog::Add(Transform& transform) {
    transform.isLogged = true;
    transform.logIndex = static_cast<uint32_t>(changed.size());
    changed.push_back(&transform);
}

}  // namespace engine
