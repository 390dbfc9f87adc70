/*
 * Keeps layer names in a list whose positions are the layer indices, with -1 standing for a
 * missing layer.
 */
#include "engine/content/Layers.h"

#include <algorithm>

namespace engine {

int Layers::Add(std::string name) {
    if (name.empty() || IndexOf(name) >= 0 || count() >= MaxLayers) return -1;
    definedNames.push_back(std::move(name));
    return count() - 1;
}

int Layers::IndexOf(std::string_view name) const {
    auto found = std::find(definedNames.begin(), definedNames.end(), name);
    return found == definedNames.end() ? -1 : static_cast<int>(found - definedNames.begin());
}

const std::string& Layers::NameOf(int index) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return index >= 0 && index < count() ? definedNames[index] : none;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> layerNames) const {
    uint32_t mask = 0;
    // An unknown name gives index -1 and so 0 bits. Names at indices 0 and 2 give 1 | 4 = 5.
    for (std::string_view name : layerNames) mask |= MaskOf(IndexOf(name));
    return mask;
}

}  // namespace engine
