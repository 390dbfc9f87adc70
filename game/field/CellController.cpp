#include "game/field/CellController.h"

#include <algorithm>

#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/SoundBank.h"
#include "game/player/MyTool.h"

namespace game {

namespace {
// Where the damage effect sits above the block's centre, and how far the coin text stands out in
// front of it.
constexpr float DamageEffectRaise = 0.5f;
constexpr float TextInFront = -0.6f;
}  // namespace

void CellController::Awake() {
    // A configured block starts at its kind's full health.
    if (cell) health = cell->Health;
}

void CellController::ModifyHealth(float value) {
    if (!cell) return;  // placeholders are replaced before play and never take damage
    const float changed = health + value;
    if (changed < 0) {
        health = 0;
    } else {
        health = std::min(changed, cell->Health);
        if (health != 0) return;
    }
    if (isTakeMoney && CheckSceneComplete() && GM->GameData) {
        GM->GameData->LevelData.ModifyCoins(static_cast<float>(cell->Coins));
    }
    gameObject().SetActive(false);
}

float CellController::Damage(float value, bool isNotTakeMoney) {
    if (!CheckSceneComplete()) return health;
    if (isNotTakeMoney) isTakeMoney = false;
    ModifyHealth(value);
    ShowCrash();
    const engine::Vec3 position = transform().position();
    if (health > 0) {
        Level->SpawnEffect(&VFXConfig::damage_vfx,
                           position + engine::Vec3(0, DamageEffectRaise, 0));
        SoundBank::Play(SoundBank::BlockHit);
    } else {
        Level->SpawnEffect(&VFXConfig::crush_block_vfx, position);
        SoundBank::Play(SoundBank::BlockBreak);
        if (isTakeMoney) {
            Level->SpawnText(MyTool::Vector3AddZ(position, TextInFront), cell->Coins);
            SoundBank::Play(SoundBank::CoinsPaid);
        }
    }
    return health;
}

int CellController::CrashStageFor(float percent) {
    if (percent >= 96) return -1;
    if (percent < 16) return 5;
    // Each stage covers 16 points, from stage 4 at 16 up to stage 0 at 80.
    return 4 - static_cast<int>((percent - 16) / 16);
}

void CellController::ShowCrash() {
    if (!cell) return;
    const float percent = health / cell->Health * 100;
    for (const auto& stage : crash) {
        if (stage) stage->SetActive(false);
    }
    for (const auto& stage : crashUp) {
        if (stage) stage->SetActive(false);
    }
    const int stage = CrashStageFor(percent);
    if (stage < 0) return;
    SetStageVisible(crash, stage);
    SetStageVisible(crashUp, stage);
}

void CellController::SetStageVisible(const std::vector<engine::Ref<engine::GameObject>>& stages,
                                     int stage) {
    if (stage < static_cast<int>(stages.size()) && stages[stage]) stages[stage]->SetActive(true);
}

}  // namespace game
