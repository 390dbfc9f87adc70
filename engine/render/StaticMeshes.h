// The mesh renderers that have stood unchanged for a while, merged into world-space vertex buffers
// with the light already applied to their colour. A still field then costs little more than the
// triangles that can show: one draw call per texture for the parts in view, no per-instance work,
// and none of the faces where two opaque cubes touch (no point outside both cubes sees them).
// Opaque meshes with flat faces take part; cut-out and curved ones are always drawn instanced.
//
// Every frame each renderer is offered with what it would be drawn with. One that changes leaves
// the merged buffers at once; one that stays the same for StillFrames frames joins them. The
// members are kept in chunks, one for each texture and each cube of the world ChunkSize units on
// a side that their centres fall in. In the frame in which a renderer joins, leaves, changes or is
// no longer offered (deactivated, disabled, destroyed), only its chunk is built again, with those
// of the cubes whose touching faces it hides or showed; a change of the light builds them all. A
// frame thus always shows the scene as it stands, and a block broken in a large field costs the
// few blocks around it.
//
// Unit cubes standing square on the lattice of whole units (turned and scaled not at all) are
// laid into sheets instead: their chunks are those of their sprite's size, whatever the sprite,
// and the faces of a chunk that lie in one plane are drawn as a few large rectangles whose
// program finds each pixel's cell, sprite and colour. A software rasteriser spends most of a
// field's time on the edges of its many small faces; the rectangles have few.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectAllocator.h"
#include "engine/render/BakedVertex.h"
#include "engine/render/CellTable.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SheetBuilder.h"
#include "engine/render/SpriteLayers.h"

namespace engine {

class MeshRenderer;
class ViewVolume;
struct Sprite;
struct RenderStats;

class StaticMeshes {
  public:
    static constexpr int StillFrames = 15;
    // The edge of the cube of world space whose members share a chunk.
    static constexpr float ChunkSize = 8;

    // `cube` is the unit cube mesh, whose touching faces can be left out.
    explicit StaticMeshes(const GpuMesh& cube);
    ~StaticMeshes();
    StaticMeshes(const StaticMeshes&) = delete;
    StaticMeshes& operator=(const StaticMeshes&) = delete;

    // Starts a frame lit by `light`.
    void BeginFrame(const MeshLight& light);
    // Takes a renderer's draw for this frame: true when the merged buffers draw it, false when the
    // caller must. `sprite` is what `key`'s texture was uploaded from (null: plain white).
    bool Offer(const MeshRenderer* renderer, const MeshDrawKey& key, const MeshInstance& instance,
               const Sprite* sprite);
    // Forgets the renderers not offered since BeginFrame and rebuilds the chunks that changed.
    void EndFrame();
    // Draws the separate faces in view; the baked mesh program must be in use.
    void Draw(const ViewVolume& volume, RenderStats& stats) const;
    // Draws the sheets in view; the sheet program must be in use, with its sprites on texture
    // unit 0 and its cells on unit 1.
    void DrawSheets(const ViewVolume& volume, RenderStats& stats) const;
    bool hasFaces() const { return faceBatchCount > 0; }
    bool hasSheets() const { return batches.size() > faceBatchCount; }
    // Whether cubes on the lattice are laid into sheets (the default) or drawn as separate faces.
    void SetSheets(bool isOn);
    // Forgets every renderer and empties the buffers.
    void Clear();

    // Renderers drawn from the merged buffers, the frames that rebuilt some chunk so far and the
    // chunks built so far.
    int memberCount() const { return mergedMemberCount; }
    int64_t rebuildCount() const { return mergedRebuildCount; }
    int64_t chunkBuildCount() const { return mergedChunkBuildCount; }

  private:
    // The lists and tables below gain and lose entries all through play, as blocks break and
    // tools come to rest: their small blocks come from the object pools.
    template <class T>
    using PooledList = std::vector<T, ObjectAllocator<T>>;
    template <class Key, class Value, class Hash = std::hash<Key>>
    using PooledTable = std::unordered_map<Key, Value, Hash, std::equal_to<Key>,
                                           ObjectAllocator<std::pair<const Key, Value>>>;

    struct Chunk;
    struct Entry {
        MeshDrawKey key;
        MeshInstance instance;
        uint64_t seenFrame = 0;
        int stillFrames = 0;
        Chunk* chunk = nullptr;   // while a member
        uint8_t hiddenFaces = 0;  // cubes: a bit for each face that touches another cube
        int sheetLayer = -1;      // while on a sheet: its sprite's layer
        bool isMember() const { return chunk != nullptr; }
    };
    // A texture and a cube of space, ordered so that a texture's chunks row by row follow one
    // another.
    struct ChunkKey {
        uint32_t texture = 0;
        int z = 0, y = 0, x = 0;
        auto operator<=>(const ChunkKey&) const = default;
    };
    // Members of one texture near one another, built, drawn or skipped together. Its vertices
    // and triangles (indices into its own vertices) are kept to be copied into its texture's
    // buffers.
    struct Chunk {
        ChunkKey key;
        PooledList<Entry*> members;
        std::vector<BakedVertex> vertices;
        std::vector<uint32_t> indices;
        Vec3 min{0}, max{0};
        size_t firstVertex = 0, firstIndex = 0;  // in its texture's buffers
        bool isDirty = false;
        bool isBuilt = false;    // since its texture's buffers were last filled
        bool isSheet = false;    // its texture is a sprite array; its members lie on sheets
        std::vector<int> slots;  // a sheet chunk's in the cell table
    };
    // The merged buffers of one texture: its chunks one after another, with room to grow at the
    // end.
    struct Batch {
        uint32_t texture = 0;
        uint32_t vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        size_t vertexCapacity = 0, indexCapacity = 0;  // of the buffers, in vertices and indices
        std::vector<const Chunk*> chunks;
        bool isDirty = false;
        bool isSheet = false;
    };
    // A cell of the fine grid that cubes are found by: the member cubes whose centre falls in it,
    // and the member cubes that look into it for a cube touching one of their faces.
    struct Cell {
        PooledList<Entry*> cubes;
        PooledList<Entry*> watchers;
    };
    // A face of the cube mesh in its own space: the centre, outward normal and the half edges
    // from the centre to the sides.
    struct CubeFace {
        Vec3 center, normal, halfU, halfV;
    };

    void Join(Entry& entry, const Sprite* sprite);
    // The array and layer of a cube that can lie on a sheet, or none.
    std::optional<SpriteLayer> SheetLayer(const Entry& entry, const Sprite* sprite);
    void BuildSheets(Chunk& chunk);
    void ReleaseSlots(Chunk& chunk);
    void DrawBatch(const Batch& batch, uint32_t target, const ViewVolume& volume,
                   RenderStats& stats) const;
    void Leave(Entry& entry);
    void MarkDirty(Chunk& chunk);
    // Registers a member cube in the cell of its centre and as a watcher of the cells one step
    // across each of its faces; the cubes watching its cell may now hide a face, or show one.
    void AddCube(Entry& cube);
    void RemoveCube(Entry& cube);
    // The fine-grid cell one step across face `face` of a cube.
    uint64_t AcrossCell(const Mat4& model, int face) const;
    void Rebuild();
    void BuildChunk(Chunk& chunk);
    // Copies a texture's chunks into its buffers, or lets them go when it has no chunk left.
    void Upload(Batch& batch);
    // Copies a texture's chunks from its `first` one on into its buffers.
    void CopyChunks(const Batch& batch, size_t first);
    // A texture's vertex array with its buffers, laid out for the baked mesh program.
    void CreateBuffers(Batch& batch);
    void DeleteBuffers(Batch& batch);
    // The faces of a cube that lie on a face of the cube of the same depth beyond it, facing the
    // other way.
    uint8_t TouchingFaces(const Entry& cube) const;
    void AddMember(const Entry& member, Chunk& chunk);
    // Whether face `a` of cube `cubeA` lies on face `b` of cube `cubeB`, facing the other way.
    bool AreTouching(const Mat4& cubeA, int a, const Mat4& cubeB, int b) const;
    // Whether face `a` of cube `cubeA` lies on some face of cube `cubeB`.
    bool TouchesAnyFace(const Mat4& cubeA, int a, const Mat4& cubeB) const;

    const GpuMesh& cube;
    std::vector<CubeFace> cubeFaces;          // in the order of the mesh's triangle pairs
    std::vector<int> oppositeFace;            // of each of cubeFaces
    std::vector<uint32_t> placed;             // AddMember's scratch
    std::vector<BakedVertex> uploadVertices;  // Upload's scratch
    std::vector<uint32_t> uploadIndices;
    std::vector<SheetFace> sheetFaces;  // BuildSheets' scratch
    SheetMesh sheetMesh;
    SheetBuilder sheetBuilder;
    SpriteLayers spriteLayers;
    CellTable cellTable;
    PooledTable<const MeshRenderer*, Entry> tracked;
    std::map<ChunkKey, Chunk, std::less<ChunkKey>,
             ObjectAllocator<std::pair<const ChunkKey, Chunk>>>
        chunks;
    std::map<uint32_t, Batch> batches;
    PooledTable<uint64_t, Cell> cells;
    std::vector<Chunk*> dirtyChunks;
    MeshLight light;
    uint64_t frame = 0;
    size_t offered = 0;
    size_t faceBatchCount = 0;
    int mergedMemberCount = 0;
    int64_t mergedRebuildCount = 0;
    int64_t mergedChunkBuildCount = 0;
    bool isLightChanged = false;
    bool isSheetsOn = true;
    bool isCellTableFullLogged = false;
};

}  // namespace engine
