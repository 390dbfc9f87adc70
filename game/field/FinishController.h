// Marks the finish object: a tool whose contact reaches an object carrying this component wins
// the level. It holds nothing and does nothing itself.
#pragma once

#include "engine/core/Component.h"

namespace game {

class FinishController final : public engine::Component {};

}  // namespace game
