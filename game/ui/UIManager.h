// The window manager of a level scene: holds the six windows and shows or hides exactly the ones a
// call names. The callers (the level lifecycle, the play button, the merge) decide the sequence.
#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"
#include "game/core/BaseGameEntity.h"

namespace game {

struct ToolMineConfig;
class UIWindowDebug;
class UIWindowStart;
class UIWindowGame;
class UIWindowFailed;
class UIWindowWin;
class UIWindowToolUnlock;
class UIWindowSettings;

class UIManager : public BaseGameEntity {
  public:
    // The window manager of the current scene; set when it is created.
    static inline engine::Ref<UIManager> Instance;

    // The six windows, set in the scene; all are required. The members keep the classes' names,
    // so inside this class the classes are spelled game::UIWindowX.
    engine::Ref<game::UIWindowDebug> UIWindowDebug;
    engine::Ref<game::UIWindowStart> UIWindowStart;
    engine::Ref<game::UIWindowGame> UIWindowGame;
    engine::Ref<game::UIWindowFailed> UIWindowFailed;
    engine::Ref<game::UIWindowWin> UIWindowWin;
    engine::Ref<game::UIWindowToolUnlock> UIWindowToolUnlock;
    // The settings panel's template, built over the other windows the first time it is shown.
    engine::TemplateRef settingsTemplate;

    // Activates (true) or deactivates (false) the start window's object; nothing else.
    void OnShowUIWindowStart(bool value);
    // Activates or deactivates the game window's object; nothing else.
    void OnShowUIWindowGame(bool value);
    // Activates or deactivates the failed window's object; nothing else.
    void OnShowUIWindowFailed(bool value);
    // Activates or deactivates the win window's object; nothing else.
    void OnShowUIWindowWin(bool value);
    // True: replaces the start window with the tool-unlocked window for `toolMine` at level
    // `tier`. False: closes it and shows the start window again; `toolMine` and `tier` are ignored.
    void OnShowUIWindowToolUnlock(bool value, const ToolMineConfig* toolMine, int tier);

    // Opens the settings panel above whatever is shown (the start window's gear, the pause
    // panel); logged when the scene names no settings template.
    void ShowSettings();
    // The panel once built; none before the first ShowSettings.
    game::UIWindowSettings* Settings() const { return settingsWindow.Get(); }

  protected:
    void Awake() override { Instance = this; }

  private:
    engine::Ref<game::UIWindowSettings> settingsWindow;
};

}  // namespace game
