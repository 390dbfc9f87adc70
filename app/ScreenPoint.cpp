/*
 * Picks the screen point by what the object carries: an interface rectangle answers without a
 * camera, anything else is projected through the main camera, which can fail.
 */
#include "app/ScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace app {

bool ScreenPoint::Of(const engine::GameObject& object, const std::string& label,
                     engine::Vec2& point, std::string& why) {
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        point = rect->ScreenRect().center();
        return true;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        why = "no main camera to find \"" + label + "\" on the screen";
        return false;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(object.transform().position());
    // Written as a negated comparison so that a NaN depth is refused along with zero and negative
    // ones.
    if (!(screen.z > 0)) {
        why = "\"" + label + "\" is behind the main camera";
        return false;
    }
    point = engine::Vec2(screen.x, screen.y);
    return true;
}

}  // namespace app
