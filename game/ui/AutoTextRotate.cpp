/*
 * Copies the main camera's rotation onto this object each frame, skipping frames without a
 * complete scene or a camera.
 */
#include "game/ui/AutoTextRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"

namespace game {

void AutoTextRotate::Update() {
    if (!CheckSceneComplete() || !Camera->main) return;
    transform().SetRotation(Camera->main->transform().rotation());
}

}  // namespace game
