#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::OnEnable() {
    if (registryIndex != kNotRegistered) return;
    registryIndex = enabledRenderers.size();
    enabledRenderers.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (registryIndex == kNotRegistered) return;
    // Swap-remove: the registry's order carries no meaning, and blocks toggle often.
    MeshRenderer* last = enabledRenderers.back();
    enabledRenderers[registryIndex] = last;
    last->registryIndex = registryIndex;
    enabledRenderers.pop_back();
    registryIndex = kNotRegistered;
}

}  // namespace engine
