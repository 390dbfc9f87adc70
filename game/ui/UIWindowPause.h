// The pause: the game window's pause button and the back key (Escape, a phone's back button) open
// the pause panel and pause the game; its resume button, or the back key again, closes it and lets
// the game go on where it stood; its restart button plays the level again as the failed window's
// does. The game leaving the screen (minimised, the focus lost, the app sent to the background)
// opens it too and it stays open on the way back, so a fall in progress waits for the player.
// Nothing pauses once the level has been won or lost. The component sits on an object that stays
// active, with the panel below it.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class GameObject;
}

namespace game {

class UIWindowPause : public BaseGameEntity {
  public:
    // The pause of the current scene; set when it is created.
    static inline engine::Ref<UIWindowPause> Instance;

    engine::Ref<engine::GameObject> Panel;  // shown while paused

    UIWindowPause() { SetRunsWhilePaused(true); }

    // Pauses the game and shows the panel, unless the level is over or no panel is set.
    void OnPause();
    // Hides the panel and lets the game go on.
    void OnResume();
    // Lets the game go on and loads the level again.
    void OnRestartLevel();
    bool isOpen() const { return isPausing; }

    void OnApplicationPause(bool isPaused) override;

  protected:
    void Awake() override;
    // The back key opens the panel, or closes it when open.
    void Update() override;
    // A pause never outlives its panel: a scene change, or the panel switched off, resumes.
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static bool IsLevelOver();
    void SetOpen(bool value);

    bool isPausing = false;
};

}  // namespace game
