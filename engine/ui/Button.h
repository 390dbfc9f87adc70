// An interface button: a click (a press and its release both landing on it) calls each operation
// bound in onClick, in order, by name through the type registry. The raycast target that receives
// the press is an image or text on the button's object or below it.
// The button shows its state on the graphic of its own object: darker while a finger that
// pressed it is on it, grey while it is not interactable or is dimmed. Colours the game sets on
// that graphic meanwhile are kept and shown with the state's shade.
#pragma once

#include <string_view>
#include <vector>

#include "engine/content/OperationBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;
struct Touch;

class Button : public Component {
  public:
    // Buttons follow their fingers while the game is paused, so the pause panel's work.
    Button() { SetRunsWhilePaused(true); }

    // The share of brightness a pressed face keeps, and the grey level of an unavailable one.
    static constexpr float PressedShade = 0.75f;
    static constexpr float GreyShade = 0.8f;

    std::vector<OperationBinding> onClick;
    // A button that is not interactable takes no presses and never clicks.
    bool isInteractable = true;
    // Looks unavailable (grey) while still taking presses and clicking: an offer the player
    // cannot take up at the moment.
    bool isDimmed = false;

    // Binds an operation registered with the target's type; false (nothing bound) when the type
    // has no operation of that name.
    bool AddOnClick(Component& target, std::string_view operation);
    // Calls the bound operations as a click does, when the button is active, enabled and
    // interactable. Operations may change the scene, even destroy this button.
    void Click();
    bool IsInteractable() const { return isInteractable && isActiveAndEnabled(); }
    // True while a finger that pressed this button is down and still over it.
    bool isPressed() const { return isButtonPressed; }

    // The colour shown for a face of colour `base`: darker when pressed, grey when greyed.
    static Color StateColor(const Color& base, bool isPressed, bool isGreyed);

  protected:
    // Follows the fingers that pressed this button and shows its state.
    void Update() override;
    // A hidden button is pressed by no one; its graphic gets its own colour back.
    void OnDisable() override;

  private:
    void FollowFinger(const Touch& touch);
    bool IsOver(const Touch& touch) const;
    void ShowState();
    void RestoreColor();

    std::vector<int> pressingFingers;
    bool isButtonPressed = false;
    // The colour the graphic had before the state shade, and the shaded colour written over it.
    Ref<Graphic> shaded;
    Color ownColor;
    Color shownColor;
};

}  // namespace engine
