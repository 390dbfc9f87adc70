// The root of the designers' configuration: the effect templates, the template and kind lists,
// and the start-up switches.
#pragma once

#include "game/data/LoadingConfig.h"
#include "game/data/TemplatesConfig.h"
#include "game/data/VFXConfig.h"

namespace game {

struct DataBase {
    const VFXConfig* VFXData = nullptr;
    const TemplatesConfig* TemplatesData = nullptr;
    LoadingConfig* LoadingData = nullptr;  // supplies MaxLevels to the next-level rule
};

}  // namespace game
