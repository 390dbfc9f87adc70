#include "engine/standins/CameraNoise.h"

#include "engine/standins/PerlinColumn.h"

namespace engine {

namespace {
// Each axis reads its own row of 2D Perlin noise, so the axes shake independently: the position's
// three axes, then the rotation's. The rows sit between the lattice lines, where the noise is not
// pinned to zero, and one apart, so neighbouring axes share their lattice work.
constexpr float PositionChannel = 0;
constexpr float RotationChannel = 3;
constexpr float NoiseRows[6] = {
    PositionChannel + 0.37f, PositionChannel + 1.37f, PositionChannel + 2.37f,
    RotationChannel + 0.37f, RotationChannel + 1.37f, RotationChannel + 2.37f,
};
}  // namespace

void CameraNoise::Advance(float seconds) {
    phase += seconds * frequency * frequencyGain;
}

CameraNoise::Offsets CameraNoise::CurrentOffsets() const {
    float noise[6];
    PerlinColumn(phase, NoiseRows, noise);
    return {Vec3(noise[0], noise[1], noise[2]) * positionAmplitude * amplitudeGain,
            Vec3(noise[3], noise[4], noise[5]) * rotationAmplitude * amplitudeGain};
}

}  // namespace engine
