/*
 * Gathers polygons as plain triangles on the CPU and streams them through one vertex buffer, with
 * a draw whenever the texture changes, a new run begins or Flush is called. Begin comes before
 * AddPolygon, since triangles flushed while no shader is set are dropped. Only the shader's
 * address is kept, so it must outlive the run. Blend and depth state are left to the caller, who
 * flushes before changing them.
 */
#include "engine/render/QuadBatch.h"

#include <cstddef>

#include "engine/render/Gl.h"
#include "engine/render/Shader.h"

namespace engine {

QuadBatch::QuadBatch() {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so vertexBuffer has to be bound
    // first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch() {
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void QuadBatch::Begin(const Shader& program, const Mat4& matrix) {
    Flush();
    shader = &program;
    transform = matrix;
}

void QuadBatch::AddPolygon(uint32_t polygonTexture, const QuadVertex* corners, int count) {
    if (count < 3) return;
    if (polygonTexture != texture && !vertices.empty()) Flush();
    texture = polygonTexture;
    // Fans out from corner 0: four corners give triangles 0,1,2 and 0,2,3, which is six vertices.
    for (int i = 1; i + 1 < count; ++i) {
        vertices.push_back(corners[0]);
        vertices.push_back(corners[i]);
        vertices.push_back(corners[i + 1]);
    }
}

void QuadBatch::Flush() {
    if (!vertices.empty() && shader) {
        shader->Use();
        shader->Set("uTransform", transform);
        shader->Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        if (vertices.size() > capacity) {
            // Growing to twice the need, such as 1200 for 600 vertices, spares slightly larger
            // batches a reallocation.
            capacity = vertices.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, capacity * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertices.size() * sizeof(QuadVertex), vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glBindVertexArray(0);
        ++batchDrawCalls;
    }
    vertices.clear();
}

}  // namespace engine
