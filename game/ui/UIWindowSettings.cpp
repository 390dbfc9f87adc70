#include "game/ui/UIWindowSettings.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RandomNameGenerator.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/SceneFlow.h"
#include "game/data/GameSettings.h"
#include "game/ui/UIGuide.h"

namespace game {

namespace {

void ShowLabel(engine::Text* text, const char* name, bool isOn) {
    if (text) text->text = std::string(name) + (isOn ? ": ON" : ": OFF");
}

void SetShown(engine::GameObject* object, bool isShown) {
    if (object) object->SetActive(isShown);
}

}  // namespace

void UIWindowSettings::Open() {
    gameObject().SetActive(true);
    SetShown(panelMain.Get(), true);
    SetShown(panelConfirm.Get(), false);
    Refresh();
}

void UIWindowSettings::Close() {
    gameObject().SetActive(false);
}

void UIWindowSettings::Refresh() {
    engine::Engine& engine = engine::Engine::Get();
    ShowLabel(textSound.Get(), "SOUND", GameSettings::IsOn(engine, GameSettings::SoundKey));
    ShowLabel(textMusic.Get(), "MUSIC", GameSettings::IsOn(engine, GameSettings::MusicKey));
    ShowLabel(textVibration.Get(), "VIBRATION",
              GameSettings::IsOn(engine, GameSettings::VibrationKey));
}

void UIWindowSettings::Toggle(std::string_view key) {
    engine::Engine& engine = engine::Engine::Get();
    GameSettings::Set(engine, key, !GameSettings::IsOn(engine, key));
    Refresh();
}

void UIWindowSettings::OnToggleSound() {
    Toggle(GameSettings::SoundKey);
}
void UIWindowSettings::OnToggleMusic() {
    Toggle(GameSettings::MusicKey);
}
void UIWindowSettings::OnToggleVibration() {
    Toggle(GameSettings::VibrationKey);
}

void UIWindowSettings::OnAskReset() {
    SetShown(panelMain.Get(), false);
    SetShown(panelConfirm.Get(), true);
}

void UIWindowSettings::OnCancelReset() {
    SetShown(panelConfirm.Get(), false);
    SetShown(panelMain.Get(), true);
}

void UIWindowSettings::OnConfirmReset() {
    if (!CheckSceneComplete() || !GM->GameData) return;
    // The leaderboard of a new player takes its names from the panel's generator.
    GM->GameData->NewGame(GameData::NameGenerator(GetComponent<engine::RandomNameGenerator>()));
    // A new player is shown the first level's guide again.
    engine::Prefs& prefs = engine::Engine::Get().prefs();
    prefs.SetInt(UIGuide::DoneKey, 0);
    prefs.Save();
    engine::Log::Info("progress reset: a new game from the first level");
    GM->StopAllRoutines();
    engine::Engine::Get().scenes().LoadScene(SceneFlow::LevelScene(1));
}

}  // namespace game
