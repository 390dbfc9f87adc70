// One kind of breakable block as the designers describe it: health, coins paid when it breaks and
// the object the grid builds for it.
#pragma once

#include <string>

#include "engine/content/TemplateRef.h"

namespace game {

struct CellConfig {
    int Index = -1;      // the kind's number; nothing in the game reads it
    std::string Name;    // the kind's name; nothing in the game reads it
    float Health = 100;  // starting and largest health
    int Coins = 1;       // paid into the level purse when the block breaks
    // The block's scene object, "template" in the files; the underscore only avoids the keyword.
    engine::TemplateRef template_;
};

}  // namespace game
