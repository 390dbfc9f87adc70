/*
 * Keeps a shared list of enabled labels: each appends itself when enabled and is erased when
 * disabled.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>

namespace engine {

TextLabel::TextLabel() {
    if (enabledLabels.capacity() < ReservedLabels) enabledLabels.reserve(ReservedLabels);
}

void TextLabel::OnEnable() {
    enabledLabels.push_back(this);
}

void TextLabel::OnDisable() {
    std::erase(enabledLabels, this);
}

}  // namespace engine
