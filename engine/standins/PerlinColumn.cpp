#include "engine/standins/PerlinColumn.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

// Every step below is the arithmetic of glm::perlin(vec2) on one component, in the same order,
// so the results match it exactly; only the sharing is new.

namespace engine {

namespace {
struct Gradient {
    float x = 0;
    float y = 0;
};

// The two lattice gradients of one row, at the lower and the upper column.
struct Row {
    Gradient lower;
    Gradient upper;
};

float Fract(float v) {
    return v - std::floor(v);
}

float Mod289(float v) {
    return v - std::floor(v * (1.0f / 289.0f)) * 289.0f;
}

// glm::mod(v, 289): a division, where Mod289 multiplies.
float Wrap289(float v) {
    return v - 289.0f * std::floor(v / 289.0f);
}

float Permute(float v) {
    return Mod289(((v * 34.0f) + 1.0f) * v);
}

float Fade(float t) {
    return (t * t * t) * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

float Dot(const Gradient& g, float fx, float fy) {
    return g.x * fx + g.y * fy;
}

// The normalised gradient of a lattice point, from its permuted column and its wrapped row.
Gradient LatticeGradient(float permutedColumn, float wrappedRow) {
    const float i = Permute(permutedColumn + wrappedRow);
    float gx = 2.0f * Fract(i / 41.0f) - 1.0f;
    const float gy = std::abs(gx) - 0.5f;
    const float tx = std::floor(gx + 0.5f);
    gx = gx - tx;
    const float norm = 1.79284291400159f - 0.85373472095314f * (gx * gx + gy * gy);
    return {gx * norm, gy * norm};
}

Row LatticeRow(const float permutedColumns[2], float row) {
    const float wrapped = Wrap289(row);
    return {LatticeGradient(permutedColumns[0], wrapped),
            LatticeGradient(permutedColumns[1], wrapped)};
}

bool SameBits(float a, float b) {
    // Compared by their bits (std::bit_cast is missing from the browser's library).
    uint32_t aBits = 0, bBits = 0;
    std::memcpy(&aBits, &a, sizeof a);
    std::memcpy(&bBits, &b, sizeof b);
    return aBits == bBits;
}
}  // namespace

void PerlinColumn(float x, std::span<const float> ys, std::span<float> values) {
    assert(values.size() >= ys.size());
    const float column = std::floor(x);
    const float permutedColumns[2] = {Permute(Wrap289(column + 0.0f)),
                                      Permute(Wrap289(column + 1.0f))};
    const float fx0 = Fract(x) - 0.0f;
    const float fx1 = Fract(x) - 1.0f;
    const float fadeX = Fade(fx0);

    Row upperRow;
    float upperRowAt = 0;
    bool hasUpperRow = false;
    for (size_t i = 0; i < ys.size(); ++i) {
        const float y = ys[i];
        const float lowerAt = std::floor(y) + 0.0f;
        const float upperAt = std::floor(y) + 1.0f;
        // The previous point's upper row is this one's lower row when they are the same line.
        const Row lower = hasUpperRow && SameBits(upperRowAt, lowerAt)
                              ? upperRow
                              : LatticeRow(permutedColumns, lowerAt);
        upperRow = LatticeRow(permutedColumns, upperAt);
        upperRowAt = upperAt;
        hasUpperRow = true;

        const float fy0 = Fract(y) - 0.0f;
        const float fy1 = Fract(y) - 1.0f;
        const float n00 = Dot(lower.lower, fx0, fy0);
        const float n10 = Dot(lower.upper, fx1, fy0);
        const float n01 = Dot(upperRow.lower, fx0, fy1);
        const float n11 = Dot(upperRow.upper, fx1, fy1);
        const float nearRow = Mix(n00, n10, fadeX);
        const float farRow = Mix(n01, n11, fadeX);
        values[i] = 2.3f * Mix(nearRow, farRow, Fade(fy0));
    }
}

}  // namespace engine
