// One mining tool of one family at one merge level: durability, damage per hit, its object and
// its icon.
#pragma once

#include <string>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/content/TemplateRef.h"
#include "game/data/CellConfig.h"

namespace game {

struct ToolMineConfig {
    int Index = -1;      // identity of this tool and level; kept in the player's shown tools
    int Level = 1;       // merge level, 1 to 5
    std::string Type;    // the family's name; nothing in the game reads it
    int TypeIndex = -1;  // the family's number; a level buys only tools of its own family
    float Health = 3;    // durability given when play starts
    float Damage = 33;   // health one hit takes from a block or an item
    // The tool's scene object, "template" in the files; the underscore only avoids the keyword.
    engine::TemplateRef template_;
    engine::SpriteRef sprite;  // icon on the purchase button and the unlock window
    // Set: the icon turns 180 degrees about X; clear: about Y. The name keeps the files' spelling.
    bool isRotateSptite = false;
    std::vector<const CellConfig*> DestroyCells;  // listed for designers; nothing reads it
};

}  // namespace game
