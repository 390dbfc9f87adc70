// The Perlin-noise stage of a virtual camera: a shake of the camera's position and rotation whose
// size is scaled by amplitudeGain and whose speed by frequencyGain (both 0: still). Put it on the
// virtual camera's object; the virtual camera advances it and adds its offsets each LateUpdate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraNoise final : public Component {
  public:
    float amplitudeGain = 1;
    float frequencyGain = 1;
    // The shake at gain 1: the largest offsets (world units along the camera's own axes, and
    // Euler degrees) and the noise frequency in cycles per second.
    Vec3 positionAmplitude{0.15f, 0.15f, 0};
    Vec3 rotationAmplitude{1, 1, 0.5f};
    float frequency = 4;

    // Moves along the noise by `seconds` at the current frequency; a gain change never jumps.
    void Advance(float seconds);
    // The offsets at the current point of the noise: of the position (along the camera's own
    // axes) and of the rotation (Euler degrees).
    struct Offsets {
        Vec3 position;
        Vec3 rotation;
    };
    Offsets CurrentOffsets() const;
    // At amplitude gain 0 the offsets are nothing, whatever the noise reads.
    bool isStill() const { return amplitudeGain == 0; }

  private:
    float phase = 0;
};

}  // namespace engine
