#include "game/ui/UIWindowPause.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowFailed.h"
#include "game/ui/UIWindowWin.h"

namespace game {

namespace {
bool IsShown(const engine::Component* window) {
    return window && window->gameObject().activeInHierarchy();
}
}  // namespace

void UIWindowPause::Awake() {
    Instance = this;
}

void UIWindowPause::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !input->GetKeyDown(engine::Key::Back)) return;
    if (isPausing) {
        OnResume();
    } else {
        OnPause();
    }
}

void UIWindowPause::OnApplicationPause(bool isPaused) {
    // Coming back leaves the panel open: the player resumes.
    if (isPaused) OnPause();
}

void UIWindowPause::OnPause() {
    if (isPausing || IsLevelOver()) return;
    if (!Panel) {
        engine::Log::Error(gameObject().name() + ": UIWindowPause has no Panel set");
        return;
    }
    // A slot held when the game stops goes home: the finger's lift will not reach it.
    if (PlayerController* player = PlayerController::Instance.Get()) player->CancelDrag();
    SetOpen(true);
}

void UIWindowPause::OnResume() {
    if (isPausing) SetOpen(false);
}

void UIWindowPause::OnRestartLevel() {
    OnResume();
    if (CheckSceneComplete()) GM->OnRestartLevel();
}

void UIWindowPause::OnDisable() {
    BaseGameEntity::OnDisable();
    OnResume();
}

void UIWindowPause::OnDestroy() {
    BaseGameEntity::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

// The result windows end the level: there is nothing left to wait for.
bool UIWindowPause::IsLevelOver() {
    const UIManager* ui = UIManager::Instance.Get();
    return ui && (IsShown(ui->UIWindowWin.Get()) || IsShown(ui->UIWindowFailed.Get()));
}

void UIWindowPause::SetOpen(bool value) {
    isPausing = value;
    if (Panel) Panel->SetActive(value);
    engine::Engine& engine = engine::Engine::Get();
    engine.SetGamePaused(value);
    engine.audio().SetPaused(value);
    engine::Log::Info(value ? "game paused" : "game resumed");
}

}  // namespace game
