/*
 * Drives a tool from its release to its end. The start event sets durability and the finish floor
 * and then frees the body; from there contacts pick the block, item or finish rule, while Update
 * watches for a tool that rests too long or falls too far. A resting tool is fed back through the
 * same contact rules. Winning and breaking both switch the object off, and contacts count only
 * while the player is active.
 */
#include "game/field/ToolMineController.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"
#include "game/core/LevelController.h"
#include "game/data/SoundBank.h"
#include "game/field/CellController.h"
#include "game/field/FinishController.h"
#include "game/field/ItemController.h"
#include "game/player/PlayerController.h"

namespace game {

void ToolMineController::Awake() {
    isEventCheck = true;
    _rb = GetComponent<engine::Rigidbody>();
}

void ToolMineController::GetAction(std::string_view id, const std::any&, const std::any&) {
    if (id != EventManager::LevelStart) return;
    Init();
    SetIsKinematic(false);
}

void ToolMineController::Init() {
    if (!CheckSceneComplete() || !toolMine) return;
    health = toolMine->Health;
    restSeconds = 0;
    // The lowest finish bounds the fall: a tool far below it has slipped past the field.
    hasFinishFloor = false;
    engine::Engine::Get().ForEachObjectOfType<FinishController>(
        false, [this](FinishController& finish) {
            // The floor lies two units under the lowest finish: finishes at 3 and then 1 give a
            // floor of 1, then -1, and the second becomes lowestFinish.
            const float y = finish.transform().position().y;
            if (!hasFinishFloor || y - FinishMissDistance < finishFloorY) {
                finishFloorY = y - FinishMissDistance;
                lowestFinish = &finish.transform();
                hasFinishFloor = true;
            }
        });
    // Adding the distance back gives the lowest finish's own height. The answer is stored before
    // the fall, because CheckStuck later sees only the current position.
    isFromAboveFinish =
        hasFinishFloor && transform().position().y > finishFloorY + FinishMissDistance;
}

void ToolMineController::SetIsKinematic(bool value) {
    if (_rb) _rb->SetKinematic(value);
}

// ----- the contact rules -----

void ToolMineController::onCollisionEnter(engine::Collider& collision) {
    if (!CheckSceneComplete() || !Player->isActive || !toolMine) return;
    engine::GameObject& touched = collision.gameObject();
    if (CellController* block = touched.GetComponent<CellController>()) {
        HitBlock(*block);
    } else if (ItemController* item = touched.GetComponent<ItemController>()) {
        HitItem(*item);
    } else if (touched.GetComponent<FinishController>()) {
        ReachFinish(touched.transform());
    }
}

void ToolMineController::HitBlock(CellController& block) {
    // A placeholder costs no durability and leaves the rest timer running.
    if (block.IsPlaceholder()) return;
    restSeconds = 0;
    // Breaking needs a value below zero: a tool with durability 3 outlasts three hits and breaks
    // on the fourth.
    health -= 1;
    // A tool that breaks on this block still deals its blow.
    if (health < 0) OnDead();
    const float left = block.Damage(-toolMine->Damage, false);
    const engine::Vec3 position = block.transform().position();
    // For a block centred at y 3, the view target goes to 2 when nothing is left of it; otherwise
    // the tool is thrown up from 3.5.
    if (left == 0) {
        // The tool falls on through the gap; the view follows below the block.
        Player->OnMove(position - engine::Vec3(0, BrokenBlockDrop, 0));
        return;
    }
    Rikoshet(position + engine::Vec3(0, RicochetRaise, 0));
    Player->OnMove(position);
}

void ToolMineController::HitItem(ItemController& item) {
    if (!item.isActive) return;
    restSeconds = 0;
    // An empty list admits every tool; with a list, a tool not on it breaks and leaves the item
    // unharmed.
    if (!item.CorrectTools.empty() && std::find(item.CorrectTools.begin(), item.CorrectTools.end(),
                                                toolMine) == item.CorrectTools.end()) {
        OnDead();
        return;
    }
    if (item.maxHealth > 0) {
        item.Damage(-toolMine->Damage);
    } else {
        item.OnGiveItem();
    }
    if (item.isDestroyTool) OnDead();
    // An item that opens on the first touch starts with health of 0 or less, so it does not throw
    // the tool back.
    if (item.health > 0) {
        const engine::Vec3 position = item.transform().position();
        Rikoshet(position + engine::Vec3(0, RicochetRaise, 0));
        Player->OnMove(position);
    }
}

void ToolMineController::ReachFinish(const engine::Transform& finish) {
    Level->OnLevelWin();
    Player->OnMove(finish.position());
    gameObject().SetActive(false);
}

void ToolMineController::Rikoshet(const engine::Vec3& pos) {
    transform().SetPosition(pos);
    engine::Random& random = engine::Engine::Get().random();
    const float rise = random.Range(5.0f, 5.5f);
    const float spin = random.Range(10.0f, 50.0f);
    if (!_rb) return;
    // The velocity is replaced, not added to, so the speed of the fall has no effect on the
    // bounce.
    _rb->SetVelocity(engine::Vec3(0, rise, 0));
    _rb->AddRelativeTorque(engine::Vec3(0, 0, spin));
}

void ToolMineController::OnDead() {
    if (!CheckSceneComplete()) return;
    Player->OnChangeTarget();
    Level->SpawnEffect(&VFXConfig::crush_tool_vfx, transform().position());
    SoundBank::Play(SoundBank::ToolBreak);
    gameObject().SetActive(false);
}

// ----- the guard against a tool that never ends -----

bool ToolMineController::IsFalling() const {
    // A tool still in its slot is kinematic, which exempts it from the rest timer.
    return _rb && !_rb->isKinematic() && Player && Player->isActive;
}

void ToolMineController::Update() {
    if (IsFalling()) CheckStuck();
}

void ToolMineController::CheckStuck() {
    if (hasFinishFloor && transform().position().y < finishFloorY) {
        if (isFromAboveFinish && lowestFinish) {
            // From above every finish to below them means through the whole field: it counts as
            // reaching the finish.
            engine::Log::Warning(gameObject().name() +
                                 " fell past the finish; counted as reaching it");
            ReachFinish(*lowestFinish);
        } else {
            // It began its fall below the finish and never went through the field.
            engine::Log::Warning(gameObject().name() + " fell from below the finish; it breaks");
            OnDead();
        }
        return;
    }
    // Turning the rest limit off leaves the finish-floor check above in force.
    if (restSecondsToBreak <= 0) return;
    const bool isResting = _rb->isSleeping() || glm::length(_rb->velocity()) < RestSpeed;
    // One frame at RestSpeed or faster starts the count again, so the slow tops of several bounces
    // do not add up.
    restSeconds = isResting ? restSeconds + engine::Engine::Get().time().deltaTime : 0;
    if (restSeconds < restSecondsToBreak) return;
    // Cleared before the new hit, so a tool that stays put waits the full limit again; each repeat
    // on a block also costs durability, which bounds the repeats there.
    restSeconds = 0;
    // Lying still on a block or item, it stays in the contact that began when it landed, and no
    // new one begins: it hits again what it lies on, as a new contact would.
    if (engine::Collider* support = MinedSupport()) {
        engine::Log::Info(gameObject().name() + " came to rest on " + support->gameObject().name() +
                          "; it hits it again");
        onCollisionEnter(*support);
        return;
    }
    engine::Log::Info(gameObject().name() + " came to rest without a contact; it breaks");
    OnDead();
}

engine::Collider* ToolMineController::MinedSupport() const {
    engine::RaycastHit hit;
    const engine::Vec3 down(0, -1, 0);
    if (!engine::Physics::Raycast(transform().position(), down, hit, RestReach)) return nullptr;
    // Only the hit returned by the ray counts: a finish, a placeholder or an opened item gives
    // null, and CheckStuck then breaks the tool.
    engine::GameObject& below = hit.collider->gameObject();
    if (const CellController* block = below.GetComponent<CellController>()) {
        return block->IsPlaceholder() ? nullptr : hit.collider;
    }
    const ItemController* item = below.GetComponent<ItemController>();
    return item && item->isActive ? hit.collider : nullptr;
}

}  // namespace game
