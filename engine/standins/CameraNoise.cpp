#include "engine/standins/CameraNoise.h"

#include <glm/gtc/noise.hpp>

namespace engine {

void CameraNoise::Advance(float seconds) {
    phase += seconds * frequency * frequencyGain;
}

Vec3 CameraNoise::PositionOffset() const {
    return Sample(phase, 0) * positionAmplitude * amplitudeGain;
}

Vec3 CameraNoise::RotationOffset() const {
    return Sample(phase, 3) * rotationAmplitude * amplitudeGain;
}

// Each axis reads its own row of 2D Perlin noise, so the axes shake independently; the rows sit
// between the lattice lines, where the noise is not pinned to zero.
Vec3 CameraNoise::Sample(float phase, float channel) {
    return Vec3(glm::perlin(Vec2(phase, channel + 0.37f)),
                glm::perlin(Vec2(phase, channel + 1.37f)),
                glm::perlin(Vec2(phase, channel + 2.37f)));
}

}  // namespace engine
