#include "engine/standins/PostProcessLayer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/standins/PostProcessVolume.h"

namespace engine {

namespace {
// Whether an active, enabled component of the kind exists, other than `leaving`.
template <class T>
bool AnyOn(const Engine& engine, const Component* leaving) {
    for (const T* component : engine.FindObjectsOfType<T>()) {
        // Objects being destroyed still read as active while their components are disabled.
        if (component == leaving || component->gameObject().isDestroyPending()) continue;
        if (component->enabled()) return true;
    }
    return false;
}
}  // namespace

bool PostProcessLayer::IsEffectOn() {
    const Engine* engine = Engine::TryGet();
    return engine && AnyOn<PostProcessLayer>(*engine, nullptr) &&
           AnyOn<PostProcessVolume>(*engine, nullptr);
}

void PostProcessLayer::Refresh(const Component* leaving) {
    const Engine* engine = Engine::TryGet();
    const bool isOn = engine && AnyOn<PostProcessLayer>(*engine, leaving) &&
                      AnyOn<PostProcessVolume>(*engine, leaving);
    Renderer::SetScreenEffect(isOn);
}

}  // namespace engine
