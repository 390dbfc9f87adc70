// The player of a level scene: the avatar that descends after the deepest point the tools reach
// and shows one of several models, the drag and merge of tools, and the flag that tells the tools
// whether the level is in play.
#pragma once

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseGameEntity.h"
#include "game/player/MyToolMoved.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace game {

class CellToolMineController;
class ToolMineController;
struct ToolMineConfig;

class PlayerController : public BaseGameEntity {
  public:
    // The player controller of the current scene; set when it is created.
    static inline engine::Ref<PlayerController> Instance;
    static constexpr float FollowSpeed = 1.5f;   // world units per second of the avatar's glide
    static constexpr float PulseSeconds = 0.5f;  // each half of a model switch's pulse

    // ----- the avatar and the follow -----
    engine::Ref<engine::Animator> animator;     // the animator of the model shown
    engine::Ref<engine::Transform> ModelMount;  // parent of the models; scaled by the pulses
    std::vector<engine::Ref<engine::GameObject>> models;  // at most one is meant to show
    engine::Ref<MyToolMoved> myToolMoved;  // moves this object, so targets build on its position
    bool isActive = false;                 // the level is in play
    float _lastPosY = 1000;  // height of the last accepted target; 1000 accepts any report
    float _minPosY = 0;      // the follow floor; 0 until the first report computes it
    engine::Ref<engine::Transform> _lastTargetFollow;
    int currentModelIndex = 0;
    int64_t _watchMax = 0;  // longest time the debug timer measured, milliseconds

    // Shows the first model, as the level's start-up does.
    void Init() { ChangePlayerModel(true, 0); }
    void SetPlayerActive(bool value) { isActive = value; }
    // A point a tool or an item reached; the avatar glides down to it if it lies deeper than
    // the last one, never below the floor.
    void OnMove(const engine::Vec3& inPos);
    // Forgets the follow height, so the next report is taken wherever it lies.
    void OnChangeTarget() { _lastPosY = 1000; }
    // With value true switches to model newIndex with a shrink-and-grow pulse; with false hides
    // every model at once.
    void ChangePlayerModel(bool value, int newIndex);
    // Switches contacts between `collider` and every collider of the player off (true) or on.
    void SetIgnoreCollisionsPlayer(engine::Collider& collider, bool isNotCollision);
    // A short scale pop of the model mount.
    engine::Routine AnimBubble();
    // Blinks the current model for a second.
    engine::Routine AnimBlinced();
    // The two routines started on this component, for scene bindings.
    void StartAnimBubble() { StartRoutine(AnimBubble()); }
    void StartAnimBlinced() { StartRoutine(AnimBlinced()); }
    // Writes a stopwatch reading and its maximum to the debug window's text.
    void DebugTimerExample();

    // On "LevelStart": the tools now belong to the fall; an open drag goes back and no slot is
    // picked up again in this level.
    void GetAction(std::string_view id, const std::any& obj, const std::any& obj2) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    // The height the follow never goes below, from the size of the camera `main`.
    void ComputeFloor();
    // Shows model `index` alone and takes its animator.
    void ShowOnlyModel(int index);
    void SetModelVisible(int index, bool isVisible);

    // ---- Drag and merge of tools in the slots ---------------------------------------------
  public:
    // The touch operations take screen positions (x, y, 0) in pixels and cast their rays from
    // the level camera. They rearrange the tools only until play starts: a falling tool is not
    // the player's to carry.

    static constexpr float RayDistance = 100;   // how far the slot ray casts reach
    static constexpr float DragFollow = 20;     // share of the gap to the finger closed per second
    static constexpr float MergeSpread = 0.7f;  // how far each tool springs aside
    static constexpr float MergeSpreadTime = 0.3f;
    static constexpr float MergeReturnTime = 0.1f;
    static constexpr float MergeSeconds = 0.5f;  // from the drop to the new tool in the slot

    engine::Ref<CellToolMineController> dragCell;  // the slot being dragged; empty when none
    engine::Vec3 saveCellPos{0, 0, 0};  // where the dragged slot stood; zero when no drag is open
    bool isPlayStarted = false;         // "LevelStart" came: no more drags in this level

    // Picks up the slot under the position when it holds a tool and play has not started; an
    // open drag it replaces goes back to its place first. True when a slot was picked up.
    bool HandleTouchDown(engine::Vec3 position);
    // Moves the dragged slot part of the way toward the point under the finger.
    void HandleTouch(engine::Vec3 position);
    // Drops the dragged slot: move, swap or merge with the slot under the position, then puts
    // the dragged slot back where it stood.
    void HandleTouchUp(engine::Vec3 position);
    // Ends the open drag without a drop (the finger lifted over the interface, or the system
    // took the touch away): the slot goes back where it stood, with its tool.
    void CancelDrag();
    // The merge of two equal tools into one of the next level in mergeCell; a routine of this
    // controller, started by a drop.
    engine::Routine Merge(engine::Ref<CellToolMineController> dragCell,
                          engine::Ref<CellToolMineController> mergeCell,
                          engine::Ref<ToolMineController> dragToolMine,
                          engine::Ref<ToolMineController> mergeToolMine, int level);

  private:
    // The slot whose collider the nearest hit of the ray through the position belongs to.
    CellToolMineController* SlotUnder(const engine::Vec3& position);
    // The first slot hit by the ray through the position that the dragged slot may drop on.
    CellToolMineController* DropTargetUnder(const engine::Vec3& position);
    // Moves, swaps or merges (as MergeRule allows) the dragged slot's tool with the target slot's.
    void Drop(CellToolMineController& target);
    // The spring of both tools at the merge slot, the effect and the merge flag.
    void BeginMerge(CellToolMineController& mergeCell, ToolMineController& dragToolMine,
                    ToolMineController& mergeToolMine);
    // The new tool in the merge slot and, for a kind not seen before, the unlock window.
    void EndMerge(CellToolMineController* dragCell, CellToolMineController& mergeCell, int level);
    void ShowUnlockIfNew(const ToolMineConfig& made, int tier);
    // A tool's sideways spring: out by `offset`, then back.
    static void Spring(engine::Transform& tool, float offset);
    // ---- end of drag and merge ----------------------------------------------------------------
};

}  // namespace game
