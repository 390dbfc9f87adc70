#include "engine/ui/Button.h"

#include <string>

#include "engine/content/ComponentType.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

bool Button::AddOnClick(Component& target, std::string_view operation) {
    const ComponentType* type = gameObject().engine().types().TypeOf(target);
    const OperationInfo* found = type ? type->FindOperation(operation) : nullptr;
    if (!found) return false;
    onClick.emplace_back(&target, found);
    return true;
}

void Button::Click() {
    if (!IsInteractable()) return;
    const std::string buttonName = gameObject().name();
    // An operation may load a scene, rebind the button or destroy it: walk a copy.
    const std::vector<OperationBinding> bindings = onClick;
    TypeRegistry& types = gameObject().engine().types();
    for (size_t i = 0; i < bindings.size(); ++i) {
        Component* target = bindings[i].target();
        const OperationInfo* operation = bindings[i].operation();
        if (!target || !operation) {
            Log::Warning("button " + buttonName + ": onClick[" + std::to_string(i) +
                         "] has no target");
            continue;
        }
        types.InvokeOperation(*target, operation->name);
    }
}

}  // namespace engine
