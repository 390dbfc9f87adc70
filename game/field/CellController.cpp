#include "game/field/CellController.h"

namespace game {

void CellController::Awake() {
    // A configured block starts at its kind's full health.
    if (cell) health = cell->Health;
}

}  // namespace game
