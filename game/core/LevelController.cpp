#include "game/core/LevelController.h"

namespace game {

void LevelController::Awake() {
    Instance = this;
}

}  // namespace game
