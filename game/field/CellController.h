// A breakable block of the field: its kind (none for a placeholder that the grid replaces at level
// start), its crack-stage objects and its current health. Damage lowers the health, shows the
// crack stage that matches it, and a block that breaks pays its coins into the level purse under a
// rising "+" text, spawns its break effect and switches itself off.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/BaseGameEntity.h"
#include "game/data/CellConfig.h"

namespace game {

class CellController final : public BaseGameEntity {
  public:
    static constexpr int CrashStages = 6;

    const CellConfig* cell = nullptr;  // the block's kind; none marks a placeholder
    engine::Ref<engine::Transform> modelMount;
    std::vector<engine::Ref<engine::GameObject>> crash;    // crack stages 0 to 5
    std::vector<engine::Ref<engine::GameObject>> crashUp;  // a second set, same stages
    float health = 100;
    bool isTakeMoney = true;  // breaking it pays and shows coins; once cleared, stays cleared

    bool IsPlaceholder() const { return cell == nullptr; }

    // Adds value to the health (negative for damage), within 0 and full health; at 0 the block
    // breaks: it pays the purse when it takes money and switches its object off.
    void ModifyHealth(float value);
    // A hit with its look and its reward: the health change, the crack stage, the damage or break
    // effect and the coin text. Returns the health left; with the scene unbound, changes nothing.
    float Damage(float value, bool isNotTakeMoney);
    // Shows the crack stage of the current health, or none at 96 % and more.
    void ShowCrash();
    // The stage for a health percentage: 5 (most cracked) to 0, or -1 for none.
    static int CrashStageFor(float percent);

  protected:
    void Awake() override;

  private:
    static void SetStageVisible(const std::vector<engine::Ref<engine::GameObject>>& stages,
                                int stage);
};

}  // namespace game
