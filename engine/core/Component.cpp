/*
 * Changes a component's enabled flag and tells the engine, which needs the owning game object to
 * be set.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    ownerGameObject->engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && ownerGameObject->activeInHierarchy();
}

}  // namespace engine
