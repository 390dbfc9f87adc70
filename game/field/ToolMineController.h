// A mining tool. Until play starts it rests in a tool slot as a kinematic body that moves with
// the slot; on "LevelStart" it becomes a falling body, and each contact that begins with a block,
// an item or the finish decides what happens: it loses durability, damages what it hit, is
// thrown back up, moves the player's view target, breaks, or wins the level.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/ICollisionController.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CellController;
class ItemController;
class FinishController;

class ToolMineController final : public BaseGameEntity, public ICollisionController {
  public:
    static constexpr float RicochetRaise = 0.5f;    // above the centre of what it bounced off
    static constexpr float BrokenBlockDrop = 1.0f;  // the view target below a broken block
    // A tool more than this far below the lowest finish has slipped past it.
    static constexpr float FinishMissDistance = 2.0f;
    static constexpr float RestSpeed = 0.05f;  // metres per second under which a tool rests
    // How far below its centre a resting tool looks for what it lies on: half a tool's diagonal
    // and a margin.
    static constexpr float RestReach = 0.5f;

    const ToolMineConfig* toolMine = nullptr;   // kind and level; set in the tool's template
    engine::Ref<engine::Transform> modelMount;  // mount of the tool's model
    float health = 99999;                       // durability; set from toolMine when play starts
    // Seconds a falling tool may rest without a new contact. Then it hits again what it lies on,
    // if that is a block or item it mines, and otherwise breaks, so a wedged tool never holds
    // the level open; 0 keeps it forever.
    float restSecondsToBreak = 2;
    engine::Ref<engine::Rigidbody> _rb;

    // On "LevelStart": takes its durability and starts to fall.
    void GetAction(std::string_view id, const std::any& obj, const std::any& obj2) override;
    // Takes the durability of its configuration when the scene is bound.
    void Init();
    void SetIsKinematic(bool value);
    // The contact rules for a contact that began with `collision`.
    void onCollisionEnter(engine::Collider& collision) override;
    // Puts the tool at pos and throws it straight up with a fresh spin about its forward axis.
    void Rikoshet(const engine::Vec3& pos);
    // Breaks the tool: releases the view target, spawns the break effect and switches it off.
    void OnDead();

  protected:
    void Awake() override;
    void Update() override;

  private:
    void HitBlock(CellController& block);
    void HitItem(ItemController& item);
    void ReachFinish(const engine::Transform& finish);
    // A falling tool that rests too long or slips past the finish is ended, never left hanging.
    void CheckStuck();
    // What a resting tool lies on, if the contact rules act on it; otherwise none.
    engine::Collider* MinedSupport() const;
    bool IsFalling() const;

    float restSeconds = 0;
    bool hasFinishFloor = false;
    float finishFloorY = 0;  // below this the tool has slipped past every finish
    engine::Ref<engine::Transform> lowestFinish;
    // The fall began above the lowest finish, so a tool below the floor went through the field.
    bool isFromAboveFinish = false;
};

}  // namespace game
