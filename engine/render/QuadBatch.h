// Collects textured, coloured triangles (interface images, glyphs, world-space labels) and draws
// them with as few calls as the texture changes allow. Draws happen in the order triangles were
// added, so later ones cover earlier ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Shader;

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

class QuadBatch {
  public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts a run drawn with `transform` (positions to clip space) and the quad shader.
    void Begin(const Shader& shader, const Mat4& transform);
    // A triangle fan or quad: `corners` in order around the shape, with the texture to sample.
    void AddPolygon(uint32_t texture, const QuadVertex* corners, int count);
    // Draws what is pending.
    void Flush();
    // Draw calls made since the last ResetDrawCalls.
    int drawCalls() const { return batchDrawCalls; }
    void ResetDrawCalls() { batchDrawCalls = 0; }

  private:
    const Shader* shader = nullptr;
    Mat4 transform{1};
    uint32_t texture = 0;
    std::vector<QuadVertex> vertices;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    size_t capacity = 0;
    int batchDrawCalls = 0;
};

}  // namespace engine
