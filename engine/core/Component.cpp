#include "engine/core/Component.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

std::string_view Component::TypeName() const {
    return registeredType ? std::string_view(registeredType->name) : std::string_view("Component");
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    ownerGameObject->engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && ownerGameObject->activeInHierarchy();
}

}  // namespace engine
