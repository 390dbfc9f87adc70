// A special object of the field: a chest that opens on the first touch, an item with health that
// tools wear down, a creeper that explodes when it completes, a villager that is freed, or the
// finish chest. Opening pays its coins into the level purse under a rising "+" text, plays its
// animation and effects, and after a delay completes it: a creeper then blows out the blocks
// around it, and every item switches its object off.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"

namespace engine {
class Animator;
}

namespace game {

struct ToolMineConfig;

class ItemController final : public BaseGameEntity {
  public:
    static constexpr float BlastRadius = 1;
    static constexpr float BlastDamage = -1000;
    static constexpr float DamagePulseSeconds = 0.3f;

    engine::Ref<engine::Animator> animator;        // opening animation ("isOpen")
    engine::Ref<engine::Animator> animatorDamage;  // hit animation ("isDamage")
    float timerWaitComplete = 0;                   // seconds from opening to completion
    int money = 0;                                 // coins paid on opening
    engine::Ref<engine::GameObject> open_vfx;
    engine::Ref<engine::GameObject> complete_vfx;
    std::vector<engine::Ref<engine::GameObject>> offObjects;  // switched off on opening
    bool isCreeper = false;                                   // explodes at completion
    bool isVilager = false;      // its animated model is freed from the item when it opens
    bool isDestroyTool = false;  // a tool touching it breaks
    float maxHealth = 0;         // 0 or less: opens on the first touch
    int cntHealth = 0;           // 1 or more: opens after this many hits
    std::vector<const ToolMineConfig*> CorrectTools;  // when set, only these tools may touch it
    float health = 0;
    bool isActive = true;  // true until the item opens
    bool isTakeMoney = true;

    // Opens the item: the view target moves to it, it pays (the finish chest pays the level's
    // chest coins), animates, shows its effect, hides its off-objects and starts its completion.
    void OnGiveItem();
    // A hit of value (negative); an item with cntHealth loses a fixed share instead.
    void Damage(float value);
    // Opens an item with health at once, without paying.
    void Kill();
    // Deactivates the objects of offObjects in order.
    void SetOffObjects();
    // After timerWaitComplete: a creeper explodes; then the item switches its object off.
    engine::Routine WaitComplete();
    // Pulses the hit animation's "isDamage" for 0.3 seconds.
    engine::Routine WaitDamageAnim();

  protected:
    void Start() override { health = maxHealth; }

  private:
    // Breaks the blocks and kills the items with health around the creeper.
    void Explode();
    // Opens an item with health without paying; the creeper's blast and Kill share it.
    void OpenWithoutPay();
    // The sound of this item opening: a creeper's fuse, a villager freed, a chest or crate.
    std::string_view OpeningSound() const;
};

}  // namespace game
