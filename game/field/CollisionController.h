// Sits on the object of a collider that is to report contacts and passes each contact that
// begins, trigger or solid alike, to the ICollisionController on `controllerObject` (normally the
// tool the collider belongs to).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/field/ICollisionController.h"

namespace game {

class CollisionController : public engine::Component {
  public:
    engine::Ref<engine::GameObject> controllerObject;

    // The receiver found on controllerObject, or null.
    ICollisionController* controller() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  protected:
    void OnEnable() override { Resolve(); }
    void Start() override { Resolve(); }

  private:
    void Resolve();

    engine::Ref<engine::Component> receiver;  // the component that implements the interface
};

}  // namespace game
