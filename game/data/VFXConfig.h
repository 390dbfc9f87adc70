// The effect templates, each instantiated under the level controller's object where it happens.
#pragma once

#include "engine/content/TemplateRef.h"

namespace game {

struct VFXConfig {
    engine::TemplateRef money_explosion_vfx;  // not used by the game
    engine::TemplateRef wall_explosion_vfx;   // not used by the game
    engine::TemplateRef damage_vfx;           // a block hit that survives
    engine::TemplateRef crush_block_vfx;      // a block that breaks
    engine::TemplateRef crush_tool_vfx;       // a tool that breaks
    engine::TemplateRef tool_levelUp_vfx;     // two tools that merge
};

}  // namespace game
