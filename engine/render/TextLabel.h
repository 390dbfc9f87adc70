// A text label placed in the world: the text drawn on its object's XY plane, facing -Z (towards a
// camera that looks along +Z), centred and aligned on the object's position by `alignment`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class TextLabel : public Component {
  public:
    std::string text;
    Color color{1, 1, 1, 1};
    // The height of a line is fontSize / 10 world units before the object's scale.
    float fontSize = 5;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    // Labels the list of enabled ones has room for once a label is made: labels are made with
    // their level, before play, and reward texts shown in play then do not grow the list.
    static constexpr size_t ReservedLabels = 64;

    TextLabel();

    // The enabled labels on active objects, in the order they were enabled.
    static const std::vector<TextLabel*>& EnabledLabels() { return enabledLabels; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline std::vector<TextLabel*> enabledLabels;
};

}  // namespace engine
