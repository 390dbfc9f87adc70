// The named object layers of the project: a name for each index, "Default" at 0, at most 32 so a
// set of layers fits a 32-bit mask (for physics queries and collision filtering).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
  public:
    static constexpr int MaxLayers = 32;

    Layers() : definedNames{"Default"} {}

    // Appends a layer and returns its index; -1 when the name is taken or the table is full.
    int Add(std::string name);
    // The index of a layer, or -1 when no layer has that name.
    int IndexOf(std::string_view name) const;
    // The name of a layer, or an empty text for an index without one.
    const std::string& NameOf(int index) const;
    int count() const { return static_cast<int>(definedNames.size()); }
    const std::vector<std::string>& names() const { return definedNames; }

    // The mask with a bit for each named layer; unknown names add nothing.
    uint32_t Mask(std::initializer_list<std::string_view> layerNames) const;
    static uint32_t MaskOf(int index) { return index >= 0 && index < MaxLayers ? 1u << index : 0; }

  private:
    std::vector<std::string> definedNames;
};

}  // namespace engine
