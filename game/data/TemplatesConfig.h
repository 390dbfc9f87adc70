// The lists that tie the content together: every block kind, every tool of every family and
// level, and the templates of the interface's floating texts.
#pragma once

#include <vector>

#include "engine/content/TemplateRef.h"
#include "game/data/CellConfig.h"
#include "game/data/ToolMineConfig.h"

namespace game {

struct TemplatesConfig {
    engine::TemplateRef ui_money;  // nothing in the game reads it
    engine::TemplateRef gui_text;  // the floating reward text, a text label at its root
    std::vector<const CellConfig*> cells;
    // Searched in order for a level's family and a merge level; the first match wins.
    std::vector<const ToolMineConfig*> toolsMine;
};

}  // namespace game
