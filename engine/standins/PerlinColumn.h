// Classic 2D Perlin noise at points that share one x, each equal bit for bit to glm::perlin at
// that point. The work on x is done once, and the lattice row that one point shares with the next
// (rows one apart, as a camera shake's axes are) has its gradients worked out once.
#pragma once

#include <span>

namespace engine {

// values[i] = glm::perlin(Vec2(x, ys[i])) for every i; values holds at least ys.size().
void PerlinColumn(float x, std::span<const float> ys, std::span<float> values);

}  // namespace engine
