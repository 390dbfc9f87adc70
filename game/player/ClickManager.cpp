#include "game/player/ClickManager.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/camera/CameraController.h"
#include "game/player/PlayerController.h"

namespace game {

void ClickManager::Update() {
    // Touches made before the scene is bound are lost, not kept for later.
    if (!CheckSceneComplete()) return;
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    // A handler may change the scene; the touches of this frame stay as they were read.
    // The copy keeps its room from frame to frame.
    frameTouches.assign(input->touches().begin(), input->touches().end());
    for (const engine::Touch& touch : frameTouches) Dispatch(touch);
}

void ClickManager::Dispatch(const engine::Touch& touch) {
    const engine::Vec3 position{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            if (IsWorldTouch() && HandleTouchDown(position)) dragFinger = touch.fingerId;
            break;
        case engine::TouchPhase::Moved:
            if (IsDragFingerOrNone(touch) && IsWorldTouch()) HandleTouch(position);
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            EndTouch(touch, position);
            break;
        default:  // held still: nothing to hand on
            break;
    }
}

void ClickManager::EndTouch(const engine::Touch& touch, const engine::Vec3& position) {
    if (!IsDragFingerOrNone(touch)) return;
    const bool isDragFinger = dragFinger.has_value();
    dragFinger.reset();
    if (touch.phase == engine::TouchPhase::Ended && IsWorldTouch()) {
        HandleTouchUp(position);
    } else if (isDragFinger && Player) {
        // Lifted over the interface, or taken away: a drag that ends on no slot goes home.
        Player->CancelDrag();
    }
}

bool ClickManager::IsPointerOverUIObject() const {
    // Every event is tested at the first finger, whichever finger it belongs to.
    const engine::Input* input = engine::Input::Current();
    engine::Vec2 point{0, 0};
    if (input && input->touchCount() > 0) point = input->GetTouch(0).position;
    return engine::EventSystem::IsPointerOverUI(point);
}

engine::Vec3 ClickManager::ToWorldPoint(const engine::Vec3& position) const {
    const engine::Camera* camera = Camera ? Camera->main.Get() : nullptr;
    return camera ? camera->ScreenToWorldPoint(position + offcet) : position + offcet;
}

bool ClickManager::HandleTouchDown(engine::Vec3 position) {
    if (isWorldPoint) position = ToWorldPoint(position);
    mouseDownPos = position;
    return Player && Player->HandleTouchDown(position);
}

void ClickManager::HandleTouch(engine::Vec3 position) {
    if (isWorldPoint) {
        if (Player) Player->HandleTouch(ToWorldPoint(position));
        return;
    }
    if (Player) Player->HandleTouch(position);
    mouseDownPos = position;
}

void ClickManager::HandleTouchUp(engine::Vec3 position) {
    if (isWorldPoint) position = ToWorldPoint(position);
    if (Player) Player->HandleTouchUp(position);
}

}  // namespace game
