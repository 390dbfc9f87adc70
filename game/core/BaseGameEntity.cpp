/*
 * Gives scene components their links to the level's controllers and to the event bus. Binding
 * happens on request through CheckSceneComplete, while the subscription follows the component's
 * enable, disable and destroy calls.
 */
#include "game/core/BaseGameEntity.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/standins/Joystick.h"
#include "game/camera/CameraController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game {

template <class T>
bool BaseGameEntity::Bind(engine::Ref<T>& field, T* instance, std::string_view missingText) {
    // A missing instance leaves the field as it was.
    if (instance) {
        field = instance;
        return true;
    }
    engine::Log::Error(gameObject().name() + std::string(missingText));
    return false;
}

bool BaseGameEntity::CheckSceneComplete() {
    if (isSceneComplete) return true;
    // Every controller is tried, so one attempt reports all that are missing.
    bool isComplete = true;
    // Unlike &&, the &= operator still evaluates the call on its right after an earlier failure.
    isComplete &= Bind(GM, GameManager::Instance.Get(), " Error: Nothing GameManager.Instance");
    isComplete &= Bind(J, engine::Joystick::Instance(), " Error: Nothing Joystick.Instance");
    isComplete &=
        Bind(Player, PlayerController::Instance.Get(), " Error: Nothing PlayerController.Instance");
    isComplete &=
        Bind(Level, LevelController::Instance.Get(), " Error: Nothing LevelController.Instance");
    isComplete &= Bind(UI, UIManager::Instance.Get(), " Error: Nothing UIManager.Instance");
    isComplete &=
        Bind(Camera, CameraController::Instance.Get(), " Error: Nothing CameraController.Instance");
    // Success is remembered and the lookup is not repeated; after a failure the next call tries
    // all six again.
    isSceneComplete = isComplete;
    return isSceneComplete;
}

void BaseGameEntity::GetAction(std::string_view, const std::any&, const std::any&) {}

void BaseGameEntity::OnEnable() {
    if (!isEventCheck) return;
    // Through the virtual call, the most derived GetAction hears the events.
    EventManager::Subscribe(this, [this](std::string_view id, const std::any& obj,
                                         const std::any& obj2) { GetAction(id, obj, obj2); });
}

void BaseGameEntity::OnDisable() {
    // The flag must keep its value while the component is enabled, or this step is skipped and the
    // subscription stays.
    if (isEventCheck) EventManager::Unsubscribe(this);
}

// The subscribed callback captures this, so it must not outlive the component.
void BaseGameEntity::OnDestroy() {
    if (isEventCheck) EventManager::Unsubscribe(this);
}

}  // namespace game
