#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject: the high half of bits * span is uniform in [0, span) once the
    // low half's short first bucket is rejected.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
        }
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float a, float b) {
    double t = Value();
    double value = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    // Rounding to float must not step outside the two ends.
    return std::clamp(static_cast<float>(value), std::min(a, b), std::max(a, b));
}

float Random::Value() {
    return static_cast<float>(NextBits() / 4294967295.0);
}

}  // namespace engine
