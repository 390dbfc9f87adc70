#include "game/core/EventManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/ObjectAllocator.h"

namespace game {

void EventManager::Subscribe(engine::Component* owner, Handler handler) {
    // The handler's block comes from the object pools: components subscribe at every enable.
    OnAction.push_back({owner, engine::Ref<engine::Component>(owner),
                        std::allocate_shared<const Handler>(engine::ObjectAllocator<Handler>(),
                                                            std::move(handler))});
}

void EventManager::Unsubscribe(const engine::Component* owner) {
    const auto last = std::find_if(OnAction.rbegin(), OnAction.rend(),
                                   [owner](const Listener& l) { return l.owner == owner; });
    if (last != OnAction.rend()) OnAction.erase(std::next(last).base());
}

void EventManager::OnActionSend(std::string_view id, const std::any& obj, const std::any& obj2) {
    if (engine::Engine* engine = engine::Engine::TryGet()) engine->events().Record(id);
    if (OnAction.empty()) return;
    // The snapshot keeps this send stable while listeners subscribe, leave or send themselves.
    // Each depth of sends inside sends keeps its own list, so that a send copies into room it
    // already has instead of making a new list.
    if (sendDepth == Snapshots.size())
        Snapshots.push_back(std::make_unique<std::vector<Listener>>());
    std::vector<Listener>& snapshot = *Snapshots[sendDepth];
    snapshot = OnAction;
    ++sendDepth;
    for (const Listener& listener : snapshot) {
        if (listener.owner && !listener.alive) continue;
        (*listener.handler)(id, obj, obj2);
    }
    --sendDepth;
    // Let go of the handlers at once: a listener's captures live no longer than its listing.
    snapshot.clear();
}

size_t EventManager::ListenerCount() {
    return OnAction.size();
}

size_t EventManager::ListenerCount(const engine::Component* owner) {
    return static_cast<size_t>(std::count_if(
        OnAction.begin(), OnAction.end(), [owner](const Listener& l) { return l.owner == owner; }));
}

}  // namespace game
