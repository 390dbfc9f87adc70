/*
 * Finds the component on controllerObject that takes contacts, keeps it, and hands it the other
 * collider of each contact that begins.
 */
#include "game/field/CollisionController.h"

#include "engine/physics/Collision.h"

namespace game {

ICollisionController* CollisionController::controller() const {
    return dynamic_cast<ICollisionController*>(receiver.Get());
}

// Runs on enabling and again at start, so a receiver missed the first time gets a second search;
// one already found is kept.
void CollisionController::Resolve() {
    if (receiver || !controllerObject) return;
    for (const auto& component : controllerObject->components()) {
        if (dynamic_cast<ICollisionController*>(component.get()) &&
            !component->isDestroyPending()) {
            receiver = component.get();
            return;
        }
    }
}

void CollisionController::OnTriggerEnter(engine::Collider& other) {
    if (ICollisionController* target = controller()) target->onCollisionEnter(other);
}

void CollisionController::OnCollisionEnter(const engine::Collision& collision) {
    if (ICollisionController* target = controller(); target && collision.collider) {
        target->onCollisionEnter(*collision.collider);
    }
}

}  // namespace game
