// The settings panel: sound, music and vibration switched on and off (kept in the preferences and
// applied at once), and reset progress behind a confirmation step. The start window's gear and the
// pause panel open it through UIManager::ShowSettings.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Text;
}

namespace game {

class UIWindowSettings : public BaseGameEntity {
  public:
    engine::Ref<engine::Text> textSound;
    engine::Ref<engine::Text> textMusic;
    engine::Ref<engine::Text> textVibration;
    engine::Ref<engine::GameObject> panelMain;     // the switches
    engine::Ref<engine::GameObject> panelConfirm;  // the question before a reset

    // Shows the panel with the switches as they stand.
    void Open();
    void Close();
    void OnToggleSound();
    void OnToggleMusic();
    void OnToggleVibration();
    // Asks before a reset; nothing is changed yet.
    void OnAskReset();
    void OnCancelReset();
    // The player confirmed: a new player's save and leaderboard (the analytics registration date
    // and the settings stay), and the game starts again at the first level.
    void OnConfirmReset();
    // Writes the switches' labels.
    void Refresh();

  private:
    void Toggle(std::string_view key);
};

}  // namespace game
