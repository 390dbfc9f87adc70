// The seedable random source of the engine. Bits come from std::mt19937 and are mapped to ranges
// here, so a seed gives the same numbers with every standard library.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint32_t seed = 0) : engine(seed) {}

    // Restarts the sequence of `seed`.
    void Seed(uint32_t seed) { engine.seed(seed); }

    // Uniform in [a, b), without modulo bias; `a` when b <= a.
    int Range(int a, int b);
    // Uniform in [a, b], both ends included; the arguments may come in either order.
    float Range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float Value();

  private:
    uint32_t NextBits() { return static_cast<uint32_t>(engine()); }

    std::mt19937 engine;
};

}  // namespace engine
