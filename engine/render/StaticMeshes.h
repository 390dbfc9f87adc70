// The mesh renderers that have stood unchanged for a while, merged into world-space vertex buffers
// with the light already applied to their colour. A still field then costs little more than the
// triangles that can show: one draw call per texture for the parts in view, no per-instance work,
// and none of the faces where two opaque cubes touch (no point outside both cubes sees them).
// Opaque meshes with flat faces take part; cut-out and curved ones are always drawn instanced.
//
// Every frame each renderer is offered with what it would be drawn with. One that changes leaves
// the merged buffers at once; one that stays the same for StillFrames frames joins them. The
// buffers are rebuilt in the frame in which a renderer joins, leaves, changes or is no longer
// offered (deactivated, disabled, destroyed), or the light changes, so a frame always shows the
// scene as it stands.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class MeshRenderer;
class ViewVolume;
struct RenderStats;

class StaticMeshes {
  public:
    static constexpr int StillFrames = 15;

    // `cube` is the unit cube mesh, whose touching faces can be left out.
    explicit StaticMeshes(const GpuMesh& cube);
    ~StaticMeshes();
    StaticMeshes(const StaticMeshes&) = delete;
    StaticMeshes& operator=(const StaticMeshes&) = delete;

    // Starts a frame lit by `light`.
    void BeginFrame(const MeshLight& light);
    // Takes a renderer's draw for this frame: true when the merged buffers draw it, false when the
    // caller must.
    bool Offer(const MeshRenderer* renderer, const MeshDrawKey& key, const MeshInstance& instance);
    // Forgets the renderers not offered since BeginFrame and rebuilds the buffers if needed.
    void EndFrame();
    // Draws the parts in view; the baked mesh program must be in use.
    void Draw(const ViewVolume& volume, RenderStats& stats) const;
    bool isEmpty() const { return batches.empty(); }
    // Forgets every renderer and empties the buffers.
    void Clear();

    // Renderers drawn from the merged buffers, and the rebuilds so far.
    int memberCount() const { return mergedMemberCount; }
    int64_t rebuildCount() const { return mergedRebuildCount; }

  private:
    struct Entry {
        MeshDrawKey key;
        MeshInstance instance;
        uint64_t seenFrame = 0;
        int stillFrames = 0;
        bool isMember = false;
        uint8_t hiddenFaces = 0;  // cubes: a bit for each face that touches another cube
    };
    struct BakedVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    // Members near one another, drawn or skipped together; a batch's chunks follow one another
    // in the index buffer.
    struct Chunk {
        Vec3 min, max;
        size_t firstIndex = 0, indexCount = 0;
        int instances = 0;
    };
    struct Batch {
        uint32_t texture = 0;
        std::vector<Chunk> chunks;
    };
    // A face of the cube mesh in its own space: the centre, outward normal and the half edges
    // from the centre to the sides.
    struct CubeFace {
        Vec3 center, normal, halfU, halfV;
    };

    void Rebuild();
    // Sets the hidden faces of each cube: those that lie on a face of the cube of the same depth
    // beyond it, facing the other way.
    void HideTouchingFaces(const std::vector<Entry*>& cubes) const;
    // Appends the members' vertices and triangles, nearby members into the same chunk.
    void AddBatch(uint32_t texture, std::vector<Entry*>& members,
                  std::vector<BakedVertex>& vertices, std::vector<uint32_t>& indices);
    void AddMember(const Entry& member, Chunk& chunk, std::vector<BakedVertex>& vertices,
                   std::vector<uint32_t>& indices);
    // Whether face `a` of cube `cubeA` lies on face `b` of cube `cubeB`, facing the other way.
    bool AreTouching(const Mat4& cubeA, int a, const Mat4& cubeB, int b) const;
    // Whether face `a` of cube `cubeA` lies on some face of cube `cubeB`.
    bool TouchesAnyFace(const Mat4& cubeA, int a, const Mat4& cubeB) const;

    const GpuMesh& cube;
    std::vector<CubeFace> cubeFaces;  // in the order of the mesh's triangle pairs
    std::vector<int> oppositeFace;    // of each of cubeFaces
    std::vector<uint32_t> placed;     // AddMember's scratch
    std::unordered_map<const MeshRenderer*, Entry> tracked;
    std::vector<Batch> batches;
    MeshLight light;
    uint64_t frame = 0;
    size_t offered = 0;
    int mergedMemberCount = 0;
    int64_t mergedRebuildCount = 0;
    bool isDirty = false;
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
};

}  // namespace engine
