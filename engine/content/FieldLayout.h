// The settings of a field picture: where its cells go and which template each character places.
// Kept on the field's node, so a scene built on a shared template can give only its rows and add
// legend characters of its own.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Template;

struct FieldLayout {
    Vec2 step{1, -1};
    Vec3 origin{0, 0, 0};
    // Null templates stand for characters whose template is at fault (reported already).
    std::vector<std::pair<char, const Template*>> legend;
    bool hasRows = false;

    // Adds the character, or gives it another template.
    void SetLegend(char character, const Template* source) {
        auto entry = std::find_if(legend.begin(), legend.end(),
                                  [&](const auto& e) { return e.first == character; });
        if (entry == legend.end()) {
            legend.emplace_back(character, source);
        } else {
            entry->second = source;
        }
    }
    // The legend entry of a character; null when the legend has none.
    const std::pair<char, const Template*>* Find(char character) const {
        auto entry = std::find_if(legend.begin(), legend.end(),
                                  [&](const auto& e) { return e.first == character; });
        return entry == legend.end() ? nullptr : &*entry;
    }
};

}  // namespace engine
