/*
 * Pairs a static list of references with the engine's keep-alive and destroy calls, so that one
 * call updates both; a null object is ignored.
 */
#include "game/core/ObjectExtension.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

void ObjectExtension::DontDestroyOnLoad(engine::GameObject* object) {
    if (!object) return;
    savedObjects.emplace_back(object);
    object->engine().DontDestroyOnLoad(object);
}

void ObjectExtension::Destory(engine::GameObject* object) {
    if (!object) return;
    const auto first = std::find_if(savedObjects.begin(), savedObjects.end(),
                                    [object](const auto& entry) { return entry.Get() == object; });
    // An object registered twice keeps its later entry; one never registered is still destroyed.
    if (first != savedObjects.end()) savedObjects.erase(first);
    object->engine().Destroy(object);
}

std::vector<engine::Ref<engine::GameObject>> ObjectExtension::GetSavedObjects() {
    return savedObjects;
}

}  // namespace game
