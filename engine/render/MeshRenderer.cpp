/*
 * Keeps the shared list of enabled renderers, where each entry's registryIndex is its own
 * position, so OnDisable removes it without a search.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

MeshRenderer::MeshRenderer() {
    ++madeCount;
    if (madeCount > enabledRenderers.capacity()) {
        enabledRenderers.reserve(std::max(madeCount, 2 * enabledRenderers.capacity()));
    }
}

MeshRenderer::~MeshRenderer() {
    --madeCount;
}

void MeshRenderer::OnEnable() {
    if (registryIndex != NotRegistered) return;
    registryIndex = enabledRenderers.size();
    enabledRenderers.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (registryIndex == NotRegistered) return;
    // Swap-remove: the registry's order carries no meaning, and blocks toggle often.
    MeshRenderer* last = enabledRenderers.back();
    enabledRenderers[registryIndex] = last;
    // When this renderer is itself the last entry, this rewrites its own index, so the reset to
    // NotRegistered must come afterwards.
    last->registryIndex = registryIndex;
    enabledRenderers.pop_back();
    registryIndex = NotRegistered;
}

}  // namespace engine
