// The game's own rules on the designers' content, beyond what each field's type can check: every
// block template has its six crack stages, every level's tool family has a tool at each merge
// level, every level has block kinds to draw its random blocks from (and within the object
// bound), the content names the fonts of regular and bold text, the scenes the game loads by
// name exist, the numbers play divides by or counts with are in range, and every object lies
// within reach. Part of `pickfall --check-content`.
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
    // How far from the origin of its scene or template an object may lie, in world units on
    // each axis: far beyond any level (the shipped ones span under 30), near enough for a tool to
    // fall to the finish and for physics to keep its precision.
    static constexpr float MaxDistance = 10000;

    // Appends each fault of the loaded content as "FILE: OBJECT: Type.field: expected ..." and
    // tells whether there were none.
    static bool Run(const engine::ContentDatabase& content, std::vector<std::string>& faults);
};

}  // namespace game
