// An interface button: a click (a press and its release both landing on it) calls each operation
// bound in onClick, in order, by name through the type registry. The raycast target that receives
// the press is an image or text on the button's object or below it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/content/OperationBinding.h"
#include "engine/core/Component.h"

namespace engine {

class Button : public Component {
  public:
    std::vector<OperationBinding> onClick;
    // A button that is not interactable takes no presses and never clicks.
    bool isInteractable = true;

    // Binds an operation registered with the target's type; false (nothing bound) when the type
    // has no operation of that name.
    bool AddOnClick(Component& target, std::string_view operation);
    // Calls the bound operations as a click does, when the button is active, enabled and
    // interactable. Operations may change the scene, even destroy this button.
    void Click();
    bool IsInteractable() const { return isInteractable && isActiveAndEnabled(); }
};

}  // namespace engine
