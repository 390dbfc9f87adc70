// The game's own rules on the designers' content, beyond what each field's type can check: every
// block template has its six crack stages, every level's tool family has a tool at each merge
// level, and every level has block kinds to draw its random blocks from. Part of
// `pickfall --check-content`.
#pragma once

#include <string>
#include <vector>

namespace engine {
class ContentDatabase;
}

namespace game {

class ContentCheck {
  public:
    static constexpr size_t CrackStages = 6;  // crash and crashUp, stages 0 to 5
    static constexpr int MaxToolLevel = 5;    // merges go from level 1 up to this one

    // Appends each fault of the loaded content as "FILE: OBJECT: Type.field: expected ..." and
    // tells whether there were none.
    static bool Run(const engine::ContentDatabase& content, std::vector<std::string>& faults);
};

}  // namespace game
