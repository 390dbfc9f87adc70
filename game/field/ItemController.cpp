/*
 * Runs an item of the field from its first hit to its opening. Damage and Kill bring the health to
 * 0 and end in OnGiveItem, which moves the player, pays, plays the opening and starts
 * WaitComplete. After that wait a creeper explodes, and the item is switched off. isActive is the
 * guard they share: once OnGiveItem clears it, later hits, kills and blasts leave the item alone.
 */
#include "game/field/ItemController.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/standins/Animator.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/SoundBank.h"
#include "game/field/CellController.h"
#include "game/player/MyTool.h"
#include "game/player/PlayerController.h"

namespace game {

namespace {
constexpr const char* FinishChestTag = "FinishChest";
constexpr const char* BlastLayer = "Default";
constexpr float TextInFront = -0.6f;
}  // namespace

void ItemController::OnGiveItem() {
    if (!CheckSceneComplete() || !isActive) return;
    const engine::Vec3 position = transform().position();
    Player->OnMove(position);
    isActive = false;
    if (isTakeMoney) {
        // A finish chest takes its amount from the level, in place of the item's own money.
        if (gameObject().CompareTag(FinishChestTag)) money = Level->chestMoney;
        if (money > 0) {
            if (GM->GameData) GM->GameData->LevelData.ModifyCoins(static_cast<float>(money));
            Level->SpawnText(MyTool::Vector3AddZ(position, TextInFront), money);
            SoundBank::Play(SoundBank::CoinsPaid);
        }
    }
    SoundBank::Play(OpeningSound());
    if (engine::Animator* opening = animator.Get()) {
        if (isVilager) {
            // The model steps out of the item, so it stays when the item is switched off.
            engine::Transform& model = opening->transform();
            if (engine::Transform* holder = model.parent()) model.SetParent(holder->parent(), true);
        }
        opening->SetBool("isOpen", true);
    }
    if (open_vfx) open_vfx->SetActive(true);
    SetOffObjects();
    StartRoutine(WaitComplete());
}

void ItemController::Damage(float value) {
    if (maxHealth == 0 || !isActive) return;
    // With a hit count set, the size of the hit is ignored: maxHealth 100 and cntHealth 4 take 25
    // a hit, so from full health the fourth opens the item. Otherwise value is added, negative for
    // damage.
    if (cntHealth >= 1) {
        health -= maxHealth / static_cast<float>(cntHealth);
    } else {
        health += value;
    }
    if (health < 0) {
        health = 0;
    } else {
        health = std::min(health, maxHealth);
        if (health != 0) {
            SoundBank::Play(SoundBank::CrateHit);
            if (animatorDamage) StartRoutine(WaitDamageAnim());
            return;
        }
    }
    OnGiveItem();
}

void ItemController::Kill() {
    if (maxHealth != 0 && isActive) OpenWithoutPay();
}

// isTakeMoney must be cleared before OnGiveItem, which reads it to decide on the payment.
void ItemController::OpenWithoutPay() {
    isTakeMoney = false;
    health = 0;
    OnGiveItem();
}

void ItemController::SetOffObjects() {
    for (const engine::Ref<engine::GameObject>& object : offObjects) {
        if (object) object->SetActive(false);
    }
}

engine::Routine ItemController::WaitComplete() {
    co_await engine::WaitForSeconds(timerWaitComplete);
    if (isCreeper) Explode();
    gameObject().SetActive(false);
}

std::string_view ItemController::OpeningSound() const {
    if (isCreeper) return SoundBank::CreeperFuse;
    if (isVilager) return SoundBank::VillagerFreed;
    return SoundBank::ChestOpen;
}

void ItemController::Explode() {
    SoundBank::Play(SoundBank::CreeperBlast);
    if (complete_vfx) {
        // Under the level, so the blast still shows once the creeper is switched off.
        if (CheckSceneComplete()) complete_vfx->transform().SetParent(&Level->transform(), true);
        complete_vfx->SetActive(true);
    }
    const std::vector<engine::Collider*> reached = engine::Physics::OverlapSphere(
        transform().position(), BlastRadius, engine::Physics::GetMask({BlastLayer}));
    // Refs, since a broken block or a killed item may switch off what is later in the list.
    std::vector<engine::Ref<engine::Collider>> targets(reached.begin(), reached.end());
    for (const engine::Ref<engine::Collider>& collider : targets) {
        if (!collider) continue;
        engine::GameObject& object = collider->gameObject();
        if (CellController* block = object.GetComponent<CellController>()) {
            // Passing false leaves the block's own isTakeMoney as it is, so a block the blast
            // breaks can still pay, unlike the items below.
            block->Damage(BlastDamage, false);
        } else if (ItemController* item = object.GetComponent<ItemController>()) {
            // The exploding creeper cleared its own isActive on opening, so it passes over itself.
            // Another creeper reached here opens and explodes after its own wait, so blasts can
            // chain.
            if (item->maxHealth > 0 && item->isActive) item->OpenWithoutPay();
        }
    }
}

engine::Routine ItemController::WaitDamageAnim() {
    if (animatorDamage) animatorDamage->SetBool("isDamage", true);
    co_await engine::WaitForSeconds(DamagePulseSeconds);
    // Tested again, since the animator may be gone after the wait.
    if (animatorDamage) animatorDamage->SetBool("isDamage", false);
}

}  // namespace game
