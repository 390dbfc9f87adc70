// The base of most scene components: a lazy binding to the six controllers every level scene
// holds once, and, when isEventCheck is set, a subscription of GetAction to the event bus for as
// long as the component is enabled.
#pragma once

#include <any>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Joystick;
}

namespace game {

class GameManager;
class PlayerController;
class LevelController;
class UIManager;
class CameraController;

class BaseGameEntity : public engine::Component {
  public:
    // Binds the six controllers unless that has already succeeded; true when all are bound.
    // Each missing one is logged as the object's name followed by " Error: Nothing X.Instance".
    bool CheckSceneComplete();
    // Receives every event sent while subscribed; ignores them unless overridden.
    virtual void GetAction(std::string_view id, const std::any& obj, const std::any& obj2);

    engine::Ref<GameManager> GM;
    engine::Ref<engine::Joystick> J;  // the on-screen joystick
    engine::Ref<PlayerController> Player;
    engine::Ref<LevelController> Level;
    engine::Ref<UIManager> UI;
    engine::Ref<CameraController> Camera;
    // Read at each enable and disable: subscribe GetAction to the bus while enabled.
    bool isEventCheck = false;

  protected:
    BaseGameEntity() = default;
    // Overrides run these first, so the subscription holds for every derived component.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Stores the instance when it is alive, else logs it as missing; true when bound.
    template <class T>
    bool Bind(engine::Ref<T>& field, T* instance, std::string_view missingText);

    bool isSceneComplete = false;
};

}  // namespace game
