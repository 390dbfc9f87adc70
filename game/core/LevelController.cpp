#include "game/core/LevelController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/content/TemplatePool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/standins/Joystick.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/AppAnalytics.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/data/SoundBank.h"
#include "game/field/CellController.h"
#include "game/field/GridController.h"
#include "game/field/ItemController.h"
#include "game/field/ToolMineController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The failure reason the level reports to analytics.
constexpr const char* FailedReason = "failed reason";
}  // namespace

void LevelController::Awake() {
    Instance = this;
}

void LevelController::Start() {
    engine::Engine::Get().time().targetFrameRate = FrameRate;
    StartRoutine(OnLevelInit());
}

bool LevelController::IsSceneReady() {
    // Without session data the game manager has already sent the scene back to the loading
    // scene; the level must not touch data that is not there.
    return CheckSceneComplete() && GM->GameData != nullptr;
}

game::GameData& LevelController::Session() const {
    return *GM->GameData;
}

engine::Routine LevelController::OnLevelInit() {
    if (IsSceneReady()) {
        EventManager::OnActionSend(EventManager::SceneComplete);
        returnCoins = 0;
        PlayerData& player = Session().PlayerData;
        // A level left in play before this one ends for the coins as a loss would.
        player.PayHeldRefund();
        Session().LevelData.SetCoins(0);
        // A silent top-up: the start window reads the coins when "LevelInit" arrives.
        if (player.GetCoins() < static_cast<float>(minMoney)) {
            player.SetCoins(static_cast<float>(minMoney));
        }
        if (grid) grid->GenerateRandomCells();
        WarmPools();
        player.SetCurrentLevel(currentLevel);
        Session().LevelData.PriorityNextScene = priorityNextScene;
        J->gameObject().SetActive(false);
        Player->ChangePlayerModel(true, 0);
        Player->isActive = false;
        UI->gameObject().SetActive(true);
        UI->OnShowUIWindowStart(true);
        engine::Log::Info("Level is Initialize!");
        SoundBank::StartMusic();
        Session().Save();
        EventManager::OnActionSend(EventManager::LevelInit);
    }
    co_await engine::NextFrame();
}

void LevelController::OnLevelStart() {
    if (!IsSceneReady()) return;
    J->gameObject().SetActive(true);
    Player->isActive = true;
    engine::Log::Info("Level is Started!");
    // Saved as refunded: if the level never ends (the program is closed or killed during the
    // fall), the next run has the coins a loss would have left.
    Session().PlayerData.HoldRefund(returnCoins);
    Session().Save();
    StartRoutine(LevelTimer(FailureCheckSeconds));
    // The start's timer and what the start's listeners record (the guide's end) are preferences
    // both: written together once both are set, before the frame goes on.
    engine::Prefs& prefs = engine::Engine::Get().prefs();
    prefs.HoldSaves();
    AppAnalytics::TrackLevelStart(currentLevel);
    EventManager::OnActionSend(EventManager::LevelStart);
    prefs.ReleaseSaves();
}

engine::Routine LevelController::LevelTimer(float timeInSec) {
    isActive = true;
    while (isActive) {
        co_await engine::WaitForSeconds(timeInSec);
        CheckLevelEnd();
    }
}

void LevelController::CheckLevelEnd() {
    if (!isActive || IsAnythingStillInPlay()) return;
    OnLevelFailed();
}

bool LevelController::IsAnythingStillInPlay() const {
    // Only active objects count: broken and hidden tools, and completed items, are switched off.
    if (gameObject().GetComponentInChildren<ToolMineController>()) return true;
    for (const ItemController* item : gameObject().GetComponentsInChildren<ItemController>()) {
        // A creeper that was set off is still counting down to its blast.
        if (item->isCreeper && !item->isActive) return true;
    }
    return false;
}

void LevelController::OnLevelFailed() {
    isActive = false;
    if (!IsSceneReady()) return;
    PlayerData& player = Session().PlayerData;
    player.DropHeldRefund();
    player.ModifyCoins(returnCoins);
    Session().LevelData.SetCoins(0);
    Session().HighScoresData.AddScore(player.GetCoinsScore());
    AppAnalytics::TrackLevelFail(currentLevel, FailedReason);
    EventManager::OnActionSend(EventManager::LevelFailed);
    SoundBank::StopMusic();
    SoundBank::Play(SoundBank::Fail);
    UI->OnShowUIWindowGame(false);
    UI->OnShowUIWindowFailed(true);
    StopPlayerInput();
    Session().Save();
    LogLevelEnd("failed");
}

void LevelController::OnLevelWin() {
    StartRoutine(WaitLevelWin());
}

engine::Routine LevelController::WaitLevelWin() {
    isActive = false;
    if (grid) {
        grid->DestroyAllToolsMine();
        grid->ShowFinishObject();
    }
    co_await engine::WaitForSeconds(WinDelaySeconds);
    if (!IsSceneReady()) co_return;
    PlayerData& player = Session().PlayerData;
    player.DropHeldRefund();
    player.ModifyCoins(Session().LevelData.GetCoins());
    Session().HighScoresData.AddScore(player.GetCoinsScore());
    AppAnalytics::TrackLevelComplete(currentLevel);
    EventManager::OnActionSend(EventManager::LevelWin);
    SoundBank::StopMusic();
    SoundBank::PlayWithPulse(SoundBank::Win);
    UI->OnShowUIWindowGame(false);
    UI->OnShowUIWindowWin(true);
    StopPlayerInput();
    Session().Save();
    LogLevelEnd("won");
}

void LevelController::StopPlayerInput() {
    J->gameObject().SetActive(false);
    Player->isActive = false;
}

ToolMineController* LevelController::SpawnNewToolMine() {
    const ToolMineConfig* record = GetTollMine(1);
    if (!record) return nullptr;
    engine::GameObject* tool = engine::Instantiate(record->template_);
    return tool ? tool->GetComponent<ToolMineController>() : nullptr;
}

const ToolMineConfig* LevelController::GetTollMine(int level) {
    if (!IsSceneReady()) return nullptr;
    const DataBase* dataBase = Session().DataBase;
    const TemplatesConfig* templates = dataBase ? dataBase->TemplatesData : nullptr;
    if (templates) {
        for (const ToolMineConfig* record : templates->toolsMine) {
            if (record && record->TypeIndex == indexTypeTool && record->Level == level) {
                return record;
            }
        }
    }
    engine::Log::Error(gameObject().name() + ": no tool of family " +
                       std::to_string(indexTypeTool) + " at level " + std::to_string(level));
    return nullptr;
}

// ----- effects and reward texts -----

void LevelController::SpawnEffect(engine::TemplateRef VFXConfig::*effect,
                                  const engine::Vec3& position) {
    if (!IsSceneReady() || !Session().DataBase || !Session().DataBase->VFXData) return;
    const engine::TemplateRef& made = Session().DataBase->VFXData->*effect;
    if (!made) return;
    // Effects are pooled: a spent one (AutoDisableVFX) comes back here instead of being rebuilt.
    engine::Engine::Get().pool().Spawn(*made, position, made->root().rotation, &transform());
}

void LevelController::WarmPools() {
    const DataBase* dataBase = Session().DataBase;
    if (!dataBase) return;
    engine::TemplatePool& pool = engine::Engine::Get().pool();
    if (const VFXConfig* effects = dataBase->VFXData) {
        for (const engine::TemplateRef* made :
             {&effects->damage_vfx, &effects->crush_block_vfx, &effects->crush_tool_vfx,
              &effects->tool_levelUp_vfx}) {
            if (*made) pool.Warm(**made, WarmEffects, &transform());
        }
    }
    // Reward texts are woken from the pool once; after that they stay in this level's own list.
    const TemplatesConfig* templates = dataBase->TemplatesData;
    if (templates && templates->gui_text) {
        pool.Warm(*templates->gui_text, WarmTexts, &transform());
        poolText.reserve(WarmTexts);
    }
}

void LevelController::SpawnText(const engine::Vec3& pos, int money) {
    std::string text(1, '+');
    text += engine::FormatInt(money);
    engine::TextLabel* label = FindIdleText();
    if (!label) {
        const TemplatesConfig* templates =
            IsSceneReady() && Session().DataBase ? Session().DataBase->TemplatesData : nullptr;
        if (!templates || !templates->gui_text) return;
        engine::GameObject* made = engine::Engine::Get().pool().Spawn(
            *templates->gui_text, pos, engine::IdentityQuat(), &transform());
        label = made ? made->GetComponent<engine::TextLabel>() : nullptr;
        if (!label) {
            engine::Log::Error("the reward text template has no TextLabel at its root");
            if (made) engine::Engine::Get().Destroy(made);
            return;
        }
        label->text = text;
        poolText.emplace_back(label);
    } else {
        label->transform().SetPosition(pos);
        label->text = text;
        label->gameObject().SetActive(true);
    }
    // The rise is in the level object's space; the texts' parent sits at the world origin.
    const engine::Ref<engine::GameObject> object = &label->gameObject();
    engine::Tweens::MoveLocalY(label->transform(), pos.y + 3, 1).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}

engine::TextLabel* LevelController::FindIdleText() const {
    for (const engine::Ref<engine::TextLabel>& label : poolText) {
        if (label && !label->gameObject().activeSelf()) return label.Get();
    }
    return nullptr;
}

// ----- the end-of-level report -----

namespace {
// FNV-1a over the bytes of each value, in the order given.
class StateHash {
  public:
    template <class T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    uint64_t value() const { return hash; }

  private:
    uint64_t hash = 14695981039346656037ull;
};
}  // namespace

uint64_t LevelController::FieldStateHash(size_t& toolsLeft) const {
    StateHash hash;
    toolsLeft = 0;
    const engine::GameObject& level = gameObject();
    // Inactive objects too: a broken block or a spent tool is part of the state.
    level.ForEachComponentInChildren<CellController>(true, [&hash](const CellController& block) {
        hash.Add(block.health);
        hash.Add(block.gameObject().activeSelf());
    });
    level.ForEachComponentInChildren<ItemController>(true, [&hash](const ItemController& item) {
        hash.Add(item.health);
        hash.Add(item.isActive);
    });
    level.ForEachComponentInChildren<ToolMineController>(
        true, [&hash, &toolsLeft](const ToolMineController& tool) {
            // Tools that did not break: hidden at a win, but still whole.
            if (tool.health >= 0) ++toolsLeft;
            hash.Add(tool.health);
            hash.Add(tool.transform().position());
            hash.Add(tool.gameObject().activeSelf());
        });
    return hash.value();
}

void LevelController::LogLevelEnd(std::string_view outcome) const {
    size_t toolsLeft = 0;
    const uint64_t state = FieldStateHash(toolsLeft);
    // Written into a buffer on the stack: the line is made at the end of play, and the numbers
    // in it are short enough for the buffer with the longest outcome allowed.
    constexpr int OutcomeChars = 32;
    char line[256];
    std::snprintf(line, sizeof line,
                  "level end: %.*s level %d frame %lld purse %s coins %s tools %zu state %016llx",
                  static_cast<int>(std::min<size_t>(outcome.size(), OutcomeChars)), outcome.data(),
                  currentLevel, static_cast<long long>(engine::Engine::Get().time().frameCount),
                  engine::FormatCoins(Session().LevelData.GetCoins()).c_str(),
                  engine::FormatCoins(Session().PlayerData.GetCoins()).c_str(), toolsLeft,
                  static_cast<unsigned long long>(state));
    engine::Log::Info(line);
}

}  // namespace game
