// One step of an animator's authored clips: when boolean `parameter` becomes `value`, the object
// at `child` (a path below the animator's object; empty: that object) tweens to the local
// position, rotation (Euler degrees) and scale given, each one optional, over `duration` seconds.
// In content: {"parameter": "isOpen", "child": "Lid", "rotation": [-100, 0, 0], "duration": 0.4}.
#pragma once

#include <optional>
#include <string>

#include "engine/content/FieldCodecs.h"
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

template <>
struct Codec<AnimatorClip> : ValueCodec<AnimatorClip> {
    static bool Read(const codec::Json& json, AnimatorClip& out, ReadContext& ctx);
    static codec::Json Write(const AnimatorClip& clip, const WriteContext& ctx);
};

}  // namespace engine
