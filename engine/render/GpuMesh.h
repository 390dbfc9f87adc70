// A mesh on the GPU, drawn instanced: its vertices and triangles, plus a buffer of per-instance
// data (model matrix, colour, flags) refilled for each batch, so that many objects with the same
// mesh and texture take one draw call.
#pragma once

#include <compare>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace engine {

struct MeshInstance {
    Mat4 model;
    Vec4 color;
    Vec4 params;  // x: 1 when lit
    bool operator==(const MeshInstance&) const = default;
};

class GpuMesh;

// What an instance is drawn with: opaque ones sort before cut-out ones, then by the order their
// meshes were made in and by texture. Batches are drawn in this order, and where two instances
// coincide the one drawn first shows: an order by the meshes' addresses would change the picture
// from run to run.
struct MeshDrawKey {
    bool isCutOut = false;
    GpuMesh* mesh = nullptr;
    uint32_t texture = 0;
    bool operator==(const MeshDrawKey&) const = default;
    std::strong_ordering operator<=>(const MeshDrawKey& other) const;
};

class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // One draw call for every instance; the shader must be in use.
    void DrawInstanced(std::span<const MeshInstance> instances);
    int triangleCount() const { return indexCount / 3; }
    // The vertices and triangles as uploaded, for merging copies into world-space buffers.
    const MeshData& data() const { return meshData; }
    // Whether some triangle's vertex normals differ (a curved surface, lit per pixel).
    bool isSmooth() const { return isMeshSmooth; }
    // Where the mesh falls among every mesh made, from 1 for the first.
    uint64_t order() const { return meshOrder; }

  private:
    MeshData meshData;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t instanceBuffer = 0;
    int indexCount = 0;
    size_t instanceCapacity = 0;
    bool isMeshSmooth = false;
    uint64_t meshOrder = 0;
};

}  // namespace engine
