// One step of an animator's authored clips: when boolean `parameter` becomes `value`, the object
// at `child` (a path below the animator's object; empty: that object) tweens to the local
// position, rotation (Euler degrees) and scale given, each one optional, over `duration` seconds.
// In content: {"parameter": "isOpen", "child": "Lid", "rotation": [-100, 0, 0], "duration": 0.4};
// the codec that reads and writes it is beside the Animator's registration.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct AnimatorClip {
    std::string parameter;
    bool value = true;
    std::string child;
    std::optional<Vec3> localPosition;
    std::optional<Vec3> localEulerAngles;
    std::optional<Vec3> localScale;
    float duration = 0.25f;
};

}  // namespace engine
