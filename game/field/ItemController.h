// A special object of the field: a chest that opens, an item with health, a creeper that
// explodes or a villager. These are its settings and its state; while a creeper that was set off
// is still active it holds the level open.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/standins/Animator.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/ToolMineConfig.h"

namespace game {

class ItemController : public BaseGameEntity {
  public:
    engine::Ref<engine::Animator> animator;        // opening animation ("isOpen")
    engine::Ref<engine::Animator> animatorDamage;  // hit animation ("isDamage")
    float timerWaitComplete = 0;                   // seconds from opening to completion
    int money = 0;                                 // coins paid on opening
    engine::Ref<engine::GameObject> open_vfx;
    engine::Ref<engine::GameObject> complete_vfx;
    std::vector<engine::Ref<engine::GameObject>> offObjects;  // switched off on opening
    bool isCreeper = false;                                   // explodes at completion
    bool isVilager = false;
    bool isDestroyTool = false;                       // a tool touching it breaks
    float maxHealth = 0;                              // 0 or less: opens on the first touch
    int cntHealth = 0;                                // 1 or more: opens after this many hits
    std::vector<const ToolMineConfig*> CorrectTools;  // when set, only these tools may touch it
    float health = 0;
    bool isActive = true;  // true until the item opens
    bool isTakeMoney = true;

  protected:
    void Start() override { health = maxHealth; }
};

}  // namespace game
