/*
 * Moves the player down after the targets it is given, swaps the visible player model with a
 * pulse, and lets tools be dragged between slots until play starts. A drag is the pair dragCell
 * and saveCellPos: a press fills it, moves shift the slot, and a lift acts on the slot underneath
 * before CancelDrag sends the dragged one home. Drop trades the tools, not the slots, or starts
 * Merge, which runs on over later frames with its own references. Both slots carry isMergeActive
 * meanwhile, which keeps other drops off them.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Stopwatch.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Plane.h"
#include "engine/render/Camera.h"
#include "engine/standins/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/SoundBank.h"
#include "game/data/ToolMineConfig.h"
#include "game/data/VFXConfig.h"
#include "game/field/CellToolMineController.h"
#include "game/field/ToolMineController.h"
#include "game/player/MergeRule.h"
#include "game/player/MyTool.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowDebug.h"

namespace game {

void PlayerController::Awake() {
    Instance = this;
    isEventCheck = true;
}

void PlayerController::GetAction(std::string_view id, const std::any&, const std::any&) {
    // From here on isPlayStarted turns presses away, and a drag still open is closed so that its
    // slot does not stay displaced during play.
    if (id != EventManager::LevelStart) return;
    isPlayStarted = true;
    CancelDrag();
}

void PlayerController::Update() {
    // The binding is made as soon as play runs.
    if (isActive) CheckSceneComplete();
}

// ----- the follow -----

void PlayerController::ComputeFloor() {
    // When the scene or camera is not ready the floor stays 0, which OnMove reads as not yet
    // computed and tries again. A _minPosY of 0 and an orthographic size of 12 give a floor of 12
    // / 6 * 5.5 = 11.
    if (!CheckSceneComplete() || !Camera || !Camera->main) return;
    // Divided first, then multiplied, as the level layouts were tuned with.
    _minPosY = _minPosY + Camera->main->orthographicSize / 6.0f * 5.5f;
}

// Follows downwards only. With a floor of 5.5, after a target at y 8 one at 9 is ignored, and one
// at 3 is raised to 5.5 and followed. From then on no target can be deeper, so the player has
// reached its last height.
void PlayerController::OnMove(const engine::Vec3& inPos) {
    if (_minPosY == 0) ComputeFloor();
    const float y = std::max(inPos.y, _minPosY);
    if (!(_lastPosY > y)) return;  // not deeper than the current target
    _lastPosY = y;
    // Only the height is taken over: the player keeps its own x and z, whatever inPos holds for
    // them.
    const engine::Vec3 target =
        MyTool::Vector3LockXZ(transform().position(), engine::Vec3(inPos.x, y, inPos.z));
    // The empty callback replaces any stored one, so arrival calls nothing. A new target in the
    // middle of a move simply redirects it.
    if (myToolMoved) myToolMoved->OnMove(target, FollowSpeed, nullptr);
}

// ----- the models -----

void PlayerController::SetModelVisible(int index, bool isVisible) {
    if (const engine::Ref<engine::GameObject>& model = models[index]) model->SetActive(isVisible);
}

// The index must lie inside models, which ChangePlayerModel checks before it starts the pulse. The
// slot at that index may still be empty, and then animator becomes null.
void PlayerController::ShowOnlyModel(int index) {
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        if (i != index) SetModelVisible(i, false);
    }
    SetModelVisible(index, true);
    const engine::Ref<engine::GameObject>& model = models[index];
    animator = model ? model->GetComponent<engine::Animator>() : nullptr;
}

// With value false all models are hidden at once and newIndex is ignored. With value true the
// mount shrinks to half size, the model is exchanged at that smallest point, and the mount grows
// back.
void PlayerController::ChangePlayerModel(bool value, int newIndex) {
    if (!CheckSceneComplete() || models.empty()) return;
    // The active model is looked up afresh, because visibility can change without
    // currentModelIndex following. The search runs from the end, so the highest active index wins;
    // with none active the stored index is kept.
    for (int i = static_cast<int>(models.size()) - 1; i >= 0; --i) {
        if (models[i] && models[i]->activeSelf()) {
            currentModelIndex = i;
            break;
        }
    }
    if (!value) {
        for (int i = 0; i < static_cast<int>(models.size()); ++i) SetModelVisible(i, false);
        return;
    }
    if (newIndex < 0 || newIndex >= static_cast<int>(models.size()) ||
        newIndex == currentModelIndex || !ModelMount) {
        return;
    }
    engine::Transform& mount = *ModelMount;
    mount.SetLocalScale(engine::Vec3(1, 1, 1));
    // The tween can finish after this controller or its mount is gone, so the callback holds a Ref
    // and tests it instead of capturing this.
    const engine::Ref<PlayerController> self = this;
    engine::Tweens::ScaleTo(mount, 0.5f, PulseSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, newIndex] {
            if (!self || !self->ModelMount) return;
            self->ShowOnlyModel(newIndex);
            engine::Transform& grown = *self->ModelMount;
            const engine::Ref<engine::Transform> mountRef = &grown;
            engine::Tweens::ScaleTo(grown, 1.0f, PulseSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([mountRef] {
                    if (mountRef) mountRef->SetLocalScale(engine::Vec3(1, 1, 1));
                });
            self->currentModelIndex = newIndex;
        });
}

engine::Routine PlayerController::AnimBubble() {
    if (ModelMount) {
        engine::Transform& mount = *ModelMount;
        mount.SetLocalScale(engine::Vec3(1, 1, 1));
        const engine::Ref<engine::Transform> mountRef = &mount;
        engine::Tweens::ScaleTo(mount, 1.2f, 0.1f).OnComplete([mountRef] {
            if (!mountRef) return;
            engine::Tweens::ScaleTo(*mountRef, 1.0f, 0.1f).OnComplete([mountRef] {
                if (mountRef) mountRef->SetLocalScale(engine::Vec3(1, 1, 1));
            });
        });
    }
    // Matches the pulse above, 0.1 s up and 0.1 s down, so a caller waiting on this routine
    // resumes at about the time it ends. The wait also happens without a mount.
    co_await engine::WaitForSeconds(0.2f);
}

engine::Routine PlayerController::AnimBlinced() {
    // Copied once, so that the whole blink acts on one model even if currentModelIndex changes
    // during the waits.
    const int index = currentModelIndex;
    const bool isKnown = index >= 0 && index < static_cast<int>(models.size());
    if (isKnown) SetModelVisible(index, false);
    co_await engine::WaitForSeconds(0.1f);
    // Even steps show the model and odd ones hide it. Step 7 leaves it hidden, which is why it is
    // shown once more after the loop, about 0.9 s after the start.
    for (int step = 0; step < 8; ++step) {
        if (isKnown) SetModelVisible(index, step % 2 == 0);
        co_await engine::WaitForSeconds(0.1f);
    }
    if (isKnown) SetModelVisible(index, true);
    co_await engine::NextFrame();
}

// ----- helpers a scene may bind -----

void PlayerController::SetIgnoreCollisionsPlayer(engine::Collider& collider, bool isNotCollision) {
    // Ignoring is set for a pair of colliders, so each collider of the player and its children
    // needs its own call. Passing false for isNotCollision lets the pairs collide again.
    for (engine::Collider* own : gameObject().GetComponentsInChildren<engine::Collider>()) {
        engine::Physics::IgnoreCollision(collider, *own, isNotCollision);
    }
}

void PlayerController::DebugTimerExample() {
    engine::Stopwatch watch = engine::Stopwatch::StartNew();
    watch.Stop();
    const int64_t elapsed = watch.ElapsedMilliseconds();
    // Updated ahead of the window test, so the maximum keeps growing even while there is no debug
    // text to show it.
    if (_watchMax < elapsed) _watchMax = elapsed;
    if (!CheckSceneComplete() || !UI || !UI->UIWindowDebug || !UI->UIWindowDebug->DebugText) return;
    UI->UIWindowDebug->DebugText->text =
        "CutTime: " + std::to_string(elapsed) + " MAX: " + std::to_string(_watchMax);
}

// ---- Drag and merge of tools in the slots -------------------------------------------------------

namespace {

constexpr const char* SlotLayer = "CellTool";

// The ray from the level camera through a screen position; false without a camera.
bool RayThrough(const CameraController* camera, const engine::Vec3& position, engine::Ray& ray) {
    const engine::Camera* main = camera ? camera->main.Get() : nullptr;
    if (!main) return false;
    ray = main->ScreenPointToRay(position);
    return true;
}

// The slot component has to sit on the same object as the collider; parents are not searched.
CellToolMineController* SlotOf(const engine::Collider* collider) {
    return collider ? collider->gameObject().GetComponent<CellToolMineController>() : nullptr;
}

}  // namespace

CellToolMineController* PlayerController::SlotUnder(const engine::Vec3& position) {
    engine::Ray ray;
    if (!RayThrough(Camera.Get(), position, ray)) return nullptr;
    engine::RaycastHit hit;
    // Limited to the slot layer, so colliders on other layers in front of a slot do not block the
    // press.
    const uint32_t mask = engine::Physics::GetMask({SlotLayer});
    if (!engine::Physics::Raycast(ray, hit, RayDistance, mask)) return nullptr;
    return SlotOf(hit.collider);
}

// Returns true only when a slot that holds a tool was picked up. A press that returns false leaves
// a drag that is already open untouched.
bool PlayerController::HandleTouchDown(engine::Vec3 position) {
    if (isPlayStarted || !CheckSceneComplete()) return false;
    CellToolMineController* slot = SlotUnder(position);
    if (!slot || !slot->GetCurrentToolMine()) return false;
    // Home first, so that a slot picked up again where a finger left it keeps its own place.
    CancelDrag();
    // Written after CancelDrag, since that call clears both fields.
    saveCellPos = slot->transform().position();
    dragCell = slot;
    return true;
}

void PlayerController::HandleTouch(engine::Vec3 position) {
    CellToolMineController* slot = dragCell.Get();
    engine::Ray ray;
    if (!slot || !RayThrough(Camera.Get(), position, ray)) return;
    // The plane faces along z and passes through the slot's home, so the finger's ray is met at
    // the slot's own depth and the drag does not change its z.
    const engine::Plane plane(engine::Vec3(0, 0, 1), saveCellPos);
    float enter = 0;
    // A ray that does not meet the plane leaves the slot where it is for this frame.
    if (!plane.Raycast(ray, enter)) return;
    engine::Transform& moved = slot->transform();
    // Not clamped: below 20 frames a second the slot overshoots the finger.
    const float share = DragFollow * engine::Engine::Get().time().deltaTime;
    // Closes a share of the remaining gap each frame, so the slot trails the finger: at a share of
    // 0.25, a gap of 4 units shrinks by 1, then by 0.75.
    moved.Translate((ray.GetPoint(enter) - moved.position()) * share);
}

// Needs an open drag, as dragCell is dereferenced in the loop. All hits are fetched because the
// dragged slot itself usually lies under the finger and would hide the one beneath it.
CellToolMineController* PlayerController::DropTargetUnder(const engine::Vec3& position) {
    engine::Ray ray;
    if (!RayThrough(Camera.Get(), position, ray)) return nullptr;
    const uint32_t mask = engine::Physics::GetMask({SlotLayer});
    // The hits come unsorted; the first that qualifies is the one acted on.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, RayDistance, mask)) {
        CellToolMineController* target = SlotOf(hit.collider);
        if (!target || target == dragCell.Get()) continue;
        // A slot held by a merge is passed over rather than ending the search, so another slot
        // along the ray can still take the drop.
        if (MergeRule::IsEitherMerging(*target, *dragCell)) continue;
        return target;
    }
    return nullptr;
}

void PlayerController::HandleTouchUp(engine::Vec3 position) {
    CellToolMineController* slot = dragCell.Get();
    if (!slot) return;
    if (CheckSceneComplete()) {
        if (CellToolMineController* target = DropTargetUnder(position)) Drop(*target);
    }
    // Whatever the drop did, the slot is back in its place at once.
    CancelDrag();
}

// May be called with no drag open or after the slot was destroyed: the Ref is then null, no slot
// is moved and the fields are just cleared.
void PlayerController::CancelDrag() {
    if (CellToolMineController* slot = dragCell.Get()) slot->transform().SetPosition(saveCellPos);
    dragCell = nullptr;
    saveCellPos = engine::Vec3(0, 0, 0);
}

// Ends in one of four ways: a move into an empty slot, a swap of unlike tools, a merge of twins,
// or no change.
void PlayerController::Drop(CellToolMineController& target) {
    CellToolMineController& dragged = *dragCell;
    ToolMineController* draggedTool = dragged.GetCurrentToolMine();
    ToolMineController* targetTool = target.GetCurrentToolMine();
    // A slot whose tool is gone has nothing to drop; emptying the target would orphan its tool.
    if (!draggedTool) return;
    if (!targetTool) {
        target.SetCurrentToolMine(draggedTool);
        dragged.SetCurrentToolMine(nullptr);
        return;
    }
    const ToolMineConfig* draggedKind = draggedTool->toolMine;
    // A tool without a record is no one's twin and is swapped. Past this test draggedKind is
    // therefore not null, which the merge below relies on.
    if (!MergeRule::AreTwins(draggedKind, targetTool->toolMine)) {
        // The target's tool lands at the dragged slot's displaced place and returns with it.
        target.SetCurrentToolMine(draggedTool);
        dragged.SetCurrentToolMine(targetTool);
        return;
    }
    // Top-level twins stay, and so do twins whose next level the configuration lacks.
    if (!MergeRule::Result(dragged, target, *Level)) return;
    // The level is handed over as a number because both tools are destroyed before EndMerge needs
    // it.
    StartRoutine(Merge(&dragged, &target, draggedTool, targetTool, draggedKind->Level));
}

// The parameter dragCell hides the member of that name. The routine needs its own Ref, because the
// member is cleared by CancelDrag as soon as the drop returns.
engine::Routine PlayerController::Merge(engine::Ref<CellToolMineController> dragCell,
                                        engine::Ref<CellToolMineController> mergeCell,
                                        engine::Ref<ToolMineController> dragToolMine,
                                        engine::Ref<ToolMineController> mergeToolMine, int level) {
    if (!mergeCell || !dragToolMine || !mergeToolMine || !CheckSceneComplete()) co_return;
    // Both slots are held for the merge: the dragged one still names its old tool, and a tool
    // dropped on it now would be destroyed with that one.
    if (dragCell) dragCell->isMergeActive = true;
    BeginMerge(*mergeCell, *dragToolMine, *mergeToolMine);
    co_await engine::WaitForSeconds(MergeSeconds);
    // Each Ref is tested again after the wait, since objects can disappear while the routine
    // sleeps.
    if (dragToolMine) engine::Engine::Get().Destroy(&dragToolMine->gameObject());
    if (mergeToolMine) engine::Engine::Get().Destroy(&mergeToolMine->gameObject());
    if (!mergeCell) co_return;
    EndMerge(dragCell.Get(), *mergeCell, level);
}

void PlayerController::BeginMerge(CellToolMineController& mergeCell,
                                  ToolMineController& dragToolMine,
                                  ToolMineController& mergeToolMine) {
    engine::Transform& level = Level->transform();
    const engine::Vec3 place = mergeCell.transform().position();
    Level->SpawnEffect(&VFXConfig::tool_levelUp_vfx, place);
    SoundBank::PlayWithPulse(SoundBank::Merge);
    // Under the level, the tools no longer follow the slots they stood in, so the dragged slot can
    // go home without taking its tool along. Both start from the merging slot's position, which
    // makes the spread symmetrical.
    for (ToolMineController* tool : {&dragToolMine, &mergeToolMine}) {
        tool->transform().SetParent(&level, true);
        tool->transform().SetPosition(place);
    }
    Spring(dragToolMine.transform(), -MergeSpread);
    Spring(mergeToolMine.transform(), MergeSpread);
    mergeCell.isMergeActive = true;
}

// Moves out by offset and back by the same amount in the parent's space, so the parent must be set
// beforehand. From a local x of 2, offsets of 0.5 and -0.5 lead to 2.5 and 1.5, and both return to
// 2.
void PlayerController::Spring(engine::Transform& tool, float offset) {
    const engine::Ref<engine::Transform> target = &tool;
    engine::Tweens::MoveLocalX(tool, tool.localPosition().x + offset, MergeSpreadTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([target, offset] {
            if (!target) return;
            engine::Tweens::MoveLocalX(*target, target->localPosition().x - offset, MergeReturnTime)
                .SetEase(engine::Ease::Linear);
        });
}

void PlayerController::EndMerge(CellToolMineController* dragCell, CellToolMineController& mergeCell,
                                int level) {
    // Looks up the tool one level above the twins: two of level 2 ask for level 3. Without a
    // record, tool stays null and the merging slot ends up empty.
    const ToolMineConfig* made = Level ? Level->GetTollMine(level + 1) : nullptr;
    ToolMineController* tool = nullptr;
    if (made) {
        // Parked out of sight until the slot takes it.
        engine::GameObject* object = engine::Instantiate(
            made->template_, engine::Vec3(0, 1000, 0), engine::IdentityQuat(), &Level->transform());
        tool = object ? object->GetComponent<ToolMineController>() : nullptr;
    }
    if (dragCell) {
        dragCell->DestroyTool();
        dragCell->isMergeActive = false;
    }
    // The old tool has to be cleared before the new one is set; in the other order this call would
    // destroy the new tool.
    mergeCell.DestroyTool();
    mergeCell.SetCurrentToolMine(tool);
    mergeCell.isMergeActive = false;
    if (Level->IsActive()) {
        // Play was pressed during the merge: the new tool missed "LevelStart" and would wait in
        // its slot for ever, holding the level open. It joins the fall as the bus would have
        // told it to, and the unlock window, which replaces the start window, waits for a merge
        // before play.
        if (tool) tool->GetAction(EventManager::LevelStart, {}, {});
        return;
    }
    if (made) ShowUnlockIfNew(*made, level + 1);
}

void PlayerController::ShowUnlockIfNew(const ToolMineConfig& made, int tier) {
    if (!GM || !GM->GameData) return;
    PlayerData& player = GM->GameData->PlayerData;
    if (player.CheckShowTool(made.Index)) return;
    // Recorded before the window is opened, and even without a UI, so a tool of this Index is
    // announced at most once.
    player.AddShowTool(made.Index);
    if (UI) UI->OnShowUIWindowToolUnlock(true, &made, tier);
}

}  // namespace game
