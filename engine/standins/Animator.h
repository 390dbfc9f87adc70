// Stand-in for an animation state machine: named boolean parameters, each of which plays the
// authored clips for its new value (tweens of the animator's object or of objects below it) when
// SetBool changes it. Parameters start false; setting a parameter to the value it has plays
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/standins/AnimatorClip.h"
#include "engine/tween/Tween.h"

namespace engine {

class Animator : public Component {
  public:
    std::vector<AnimatorClip> clips;

    // Changes a parameter; a change stops the parameter's running clips and plays those authored
    // for the new value.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

  private:
    struct Playing {
        std::string parameter;
        Tween tween;
    };

    void Play(const AnimatorClip& clip);
    void WarnUnknown(std::string_view name);

    std::vector<std::string> trueParameters;
    std::vector<Playing> playing;
    std::vector<std::string> warnedNames;
};

}  // namespace engine
