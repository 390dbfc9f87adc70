// The play button of the start window: releases the tools and switches to the game window. With no
// tool in any slot there is nothing to play, so the button is unavailable, and looks it, until a
// slot holds one.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class LevelController;

class UIButtonPlay : public BaseGameEntity {
  public:
    // Starts the level and swaps the start window for the game window; does nothing while no
    // slot holds a tool.
    void OnPlay();
    // True when at least one of the level's slots holds a tool.
    static bool HasToolToPlay(const LevelController& level);

  protected:
    // Keeps the button's availability in step with the slots, wherever they change.
    void Update() override;

  private:
    // This object's button, kept between frames and looked up again only once it is gone.
    engine::Button* OwnButton();

    engine::Ref<engine::Button> keptButton;
};

}  // namespace game
