#include "game/player/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Stopwatch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraController.h"
#include "game/player/MyTool.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowDebug.h"

namespace game {

void PlayerController::Update() {
    // The binding is made as soon as play runs.
    if (isActive) CheckSceneComplete();
}

// ----- the follow -----

void PlayerController::ComputeFloor() {
    if (!CheckSceneComplete() || !Camera || !Camera->main) return;
    // Divided first, then multiplied, as the level layouts were tuned with.
    _minPosY = _minPosY + Camera->main->orthographicSize / 6.0f * 5.5f;
}

void PlayerController::OnMove(const engine::Vec3& inPos) {
    if (_minPosY == 0) ComputeFloor();
    const float y = std::max(inPos.y, _minPosY);
    if (!(_lastPosY > y)) return;  // not deeper than the current target
    _lastPosY = y;
    const engine::Vec3 target =
        MyTool::Vector3LockXZ(transform().position(), engine::Vec3(inPos.x, y, inPos.z));
    if (myToolMoved) myToolMoved->OnMove(target, FollowSpeed, nullptr);
}

// ----- the models -----

void PlayerController::SetModelVisible(int index, bool isVisible) {
    if (const engine::Ref<engine::GameObject>& model = models[index]) model->SetActive(isVisible);
}

void PlayerController::ShowOnlyModel(int index) {
    for (int i = 0; i < static_cast<int>(models.size()); ++i) {
        if (i != index) SetModelVisible(i, false);
    }
    SetModelVisible(index, true);
    const engine::Ref<engine::GameObject>& model = models[index];
    animator = model ? model->GetComponent<engine::Animator>() : nullptr;
}

void PlayerController::ChangePlayerModel(bool value, int newIndex) {
    if (!CheckSceneComplete() || models.empty()) return;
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
    co_await engine::WaitForSeconds(0.2f);
}

engine::Routine PlayerController::AnimBlinced() {
    const int index = currentModelIndex;
    const bool isKnown = index >= 0 && index < static_cast<int>(models.size());
    if (isKnown) SetModelVisible(index, false);
    co_await engine::WaitForSeconds(0.1f);
    for (int step = 0; step < 8; ++step) {
        if (isKnown) SetModelVisible(index, step % 2 == 0);
        co_await engine::WaitForSeconds(0.1f);
    }
    if (isKnown) SetModelVisible(index, true);
    co_await engine::NextFrame();
}

// ----- helpers a scene may bind -----

void PlayerController::SetIgnoreCollisionsPlayer(engine::Collider& collider, bool isNotCollision) {
    for (engine::Collider* own : gameObject().GetComponentsInChildren<engine::Collider>()) {
        engine::Physics::IgnoreCollision(collider, *own, isNotCollision);
    }
}

void PlayerController::DebugTimerExample() {
    engine::Stopwatch watch = engine::Stopwatch::StartNew();
    watch.Stop();
    const int64_t elapsed = watch.ElapsedMilliseconds();
    if (_watchMax < elapsed) _watchMax = elapsed;
    if (!CheckSceneComplete() || !UI || !UI->UIWindowDebug || !UI->UIWindowDebug->DebugText) return;
    UI->UIWindowDebug->DebugText->text =
        "CutTime: " + std::to_string(elapsed) + " MAX: " + std::to_string(_watchMax);
}

}  // namespace game
