/*
 * Tracks the renderers offered to it, bakes those that stand still into vertices per chunk and
 * draws them by texture. Offer decides whether an entry joins or leaves a chunk and marks chunks
 * dirty; EndFrame drops entries no longer offered and runs Rebuild, which builds the dirty chunks
 * in main memory and has Upload copy them into their batch's buffers. A frame must therefore go
 * BeginFrame, the offers, EndFrame, then the draws. Entries, chunks, cells and batches point at
 * one another, which works because the maps of entries and chunks keep their elements in place as
 * others come and go.
 */
#include "engine/render/StaticMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewVolume.h"

namespace engine {

namespace {
constexpr uint32_t None = std::numeric_limits<uint32_t>::max();
// Corners this close (world units) count as the same point.
constexpr float SamePoint = 1e-3f;

bool IsNear(const Vec3& a, const Vec3& b) {
    return glm::dot(a - b, a - b) < SamePoint * SamePoint;
}

// A half edge and its negative describe the same side of a face, so the sign does not count.
bool IsNearEitherWay(const Vec3& a, const Vec3& b) {
    return IsNear(a, b) || IsNear(a, -b);
}

// The cell of a 1/64 unit grid a point falls in, as one number (never all ones). A coordinate
// past what a whole number holds, or not a number, is held at the edge (or zero) first, since
// converting it as it is would be undefined.
uint64_t CellOf(const Vec3& point) {
    // 2^62 is exact as a float and fits a signed 64-bit number; the largest such number would
    // round up to 2^63 and no longer fit.
    constexpr float Edge = 0x1p62f;
    uint64_t cell = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Adding a half rounds to the nearest cell, so a small error does not move a point that is
        // meant to lie on the grid: 2.999 and 3 both give 192.
        const float scaled = std::floor(point[axis] * 64.0f + 0.5f);
        const auto q =
            static_cast<int64_t>(std::isnan(scaled) ? 0.0f : std::clamp(scaled, -Edge, Edge));
        // Keeps 21 bits an axis, 63 in all, so the top bit stays clear. Points 32768 units apart
        // on an axis share a number, so a cell only proposes cubes, and TouchingFaces still
        // compares the faces themselves.
        cell = (cell << 21) | (static_cast<uint64_t>(q) & 0x1FFFFF);
    }
    return cell;
}

// The row, column or layer of chunks a world coordinate falls in; one far off (or not a number)
// joins the outermost.
int ChunkCoordinate(float world) {
    constexpr float Outermost = 1 << 24;
    // Rounds down rather than towards zero, so that chunks on both sides of the origin are equally
    // large: 7.9 gives 0, 8 gives 1 and -0.1 gives -1.
    const float chunk = std::floor(world / StaticMeshes::ChunkSize);
    return static_cast<int>(std::isnan(chunk) ? 0 : std::clamp(chunk, -Outermost, Outermost));
}

// Copies `from` into `to`, which keeps its room and, when it needs more, takes twice what it
// needs and at least room for a hundred: a chunk's sheets are small, and a block broken out of one
// splits its rectangle into several, so that a chunk built again seldom allocates.
template <typename T>
void CopyGrowing(const std::vector<T>& from, std::vector<T>& to) {
    constexpr size_t LeastRoom = 128;
    // A list of 50 gets room for 128, one of 300 room for 600; later lists that fit reuse that
    // room.
    if (to.capacity() < from.size()) to.reserve(std::max(from.size() * 2, LeastRoom));
    to.assign(from.begin(), from.end());
}

// The same as the mesh program's per-vertex light.
Vec3 Shade(const Vec3& normal, float lit, const MeshLight& light) {
    // The light's direction points the way the light travels, hence the minus. A face turned away
    // gets no diffuse part and keeps the ambient one.
    const float diffuse = std::max(glm::dot(glm::normalize(normal), -light.direction), 0.0f);
    const Vec3 shaded = light.ambient + (1 - light.ambient) * diffuse * light.color;
    // A `lit` of 0 gives a factor of 1, which leaves the colour as it is; 1 applies the full
    // shade.
    return glm::mix(Vec3(1), shaded, lit);
}
}  // namespace

// Keeps a reference to the mesh, which must outlive this object. Its address is also how members
// are recognised as cubes.
StaticMeshes::StaticMeshes(const GpuMesh& cube) : cube(cube), sheetBuilder(cube.data()) {
    // The cube mesh is built face by face: four corners (bottom-left, bottom-right, top-right,
    // top-left) and two triangles each.
    const std::vector<MeshVertex>& corners = cube.data().vertices;
    for (size_t f = 0; f + 3 < corners.size(); f += 4) {
        // The centre is halfway along the diagonal. Corners (-0.5, -0.5, 0.5), (0.5, -0.5, 0.5),
        // (0.5, 0.5, 0.5) and (-0.5, 0.5, 0.5) give the centre (0, 0, 0.5) and the half edges
        // (0.5, 0, 0) and (0, 0.5, 0).
        const Vec3 &a = corners[f].position, &b = corners[f + 1].position,
                   &d = corners[f + 3].position;
        cubeFaces.push_back({(a + corners[f + 2].position) * 0.5f, corners[f].normal,
                             (b - a) * 0.5f, (d - a) * 0.5f});
    }
    for (const CubeFace& face : cubeFaces) {
        // Relies on the mesh having a face with the opposite normal for each face; TouchesAnyFace
        // uses the stored number as an index unchecked.
        const auto opposite = std::find_if(cubeFaces.begin(), cubeFaces.end(), [&](auto& other) {
            return IsNear(other.normal, -face.normal);
        });
        oppositeFace.push_back(static_cast<int>(opposite - cubeFaces.begin()));
    }
}

StaticMeshes::~StaticMeshes() {
    Clear();
}

void StaticMeshes::BeginFrame(const MeshLight& frameLight) {
    ++frame;
    offered = 0;
    // The light is baked into the vertex colours, so only a changed one makes EndFrame build all
    // chunks again.
    if (frameLight == light) return;
    light = frameLight;
    isLightChanged = true;
}

// A renderer first seen or changed starts at 0 still frames and is left to the caller. Seen first
// in frame 1 and unchanged since, it counts 1 to 14 in frames 2 to 15 and joins in frame 16, from
// which on this returns true.
bool StaticMeshes::Offer(const MeshRenderer* renderer, const MeshDrawKey& key,
                         const MeshInstance& instance, const Sprite* sprite) {
    // Returns before the entry is marked as seen, so a member that turns cut-out or smooth is
    // taken out by EndFrame in the same frame that the caller draws it.
    if (key.isCutOut || !key.mesh || key.mesh->isSmooth()) return false;
    auto [item, isNew] = tracked.try_emplace(renderer);
    Entry& entry = item->second;
    entry.seenFrame = frame;
    // Counts offers, not renderers, so a renderer may be offered only once a frame: EndFrame
    // compares this number with the size of the table.
    ++offered;
    if (isNew || entry.key != key || !(entry.instance == instance)) {
        // Has to come before the new values are stored, since RemoveCube finds the cube's cells
        // from the mesh and transform it joined with.
        if (entry.isMember()) Leave(entry);
        entry.key = key;
        entry.instance = instance;
        entry.stillFrames = 0;
        return false;
    }
    if (entry.isMember()) return true;
    if (++entry.stillFrames < StillFrames) return false;
    Join(entry, sprite);
    return true;
}

void StaticMeshes::EndFrame() {
    // Equal numbers mean that all tracked entries were offered this frame, which spares the walk
    // over the table.
    if (offered != tracked.size()) {
        for (auto item = tracked.begin(); item != tracked.end();) {
            if (item->second.seenFrame == frame) {
                ++item;
                continue;
            }
            // The chunk and the cells hold pointers to the entry, so it must leave them before it
            // is erased.
            if (item->second.isMember()) Leave(item->second);
            item = tracked.erase(item);
        }
    }
    if (isLightChanged) {
        isLightChanged = false;
        // Runs after the sweep above; chunks that were emptied there are dirty already and are not
        // listed twice.
        for (auto& [key, chunk] : chunks) MarkDirty(chunk);
    }
    if (!dirtyChunks.empty()) Rebuild();
}

void StaticMeshes::SetSheets(bool isOn) {
    if (isOn == isSheetsOn) return;
    isSheetsOn = isOn;
    // The setting decides which chunk a cube belongs to, so all members are dropped and join again
    // after standing still for StillFrames frames.
    Clear();
}

// The tables point into one another and are emptied together. The counts of rebuilds and built
// chunks run on, as do the frame number and the light.
void StaticMeshes::Clear() {
    for (auto& [texture, batch] : batches) DeleteBuffers(batch);
    batches.clear();
    faceBatchCount = 0;
    spriteLayers.Clear();
    cellTable.Clear();
    tracked.clear();
    chunks.clear();
    cells.clear();
    dirtyChunks.clear();
    mergedMemberCount = 0;
}

std::optional<SpriteLayer> StaticMeshes::SheetLayer(const Entry& entry, const Sprite* sprite) {
    const Mat4& model = entry.instance.model;
    // Compared exactly, so a cube turned or scaled by the least amount is drawn as separate faces.
    // The position need not be a whole number to pass.
    const bool isSquare = model[0] == Vec4(1, 0, 0, 0) && model[1] == Vec4(0, 1, 0, 0) &&
                          model[2] == Vec4(0, 0, 1, 0) && model[3].w == 1;
    // Beyond this a float has no fraction left to tell lattices apart (and a point that is not a
    // number lies on none).
    constexpr float Farthest = 1 << 22;
    const Vec3 center(model[3]);
    const bool isNear = glm::all(glm::lessThan(glm::abs(center), Vec3(Farthest)));
    // Checked before Find, which would otherwise copy the sprite into an array and use up a layer
    // for a cube that cannot use it.
    if (!isSheetsOn || entry.key.mesh != &cube || !isSquare || !isNear) return std::nullopt;
    return spriteLayers.Find(entry.key.texture, sprite);
}

void StaticMeshes::Join(Entry& entry, const Sprite* sprite) {
    const Vec4& center = entry.instance.model[3];
    const std::optional<SpriteLayer> layer = SheetLayer(entry, sprite);
    entry.sheetLayer = layer ? layer->layer : -1;
    // On a sheet the key holds the array, so cubes with different sprites of one size share a
    // chunk; otherwise, also when the array is full, it holds the cube's own texture. A centre of
    // (9, -1, 3) falls in x 1, y -1, z 0.
    const ChunkKey key{layer ? layer->array : entry.key.texture, ChunkCoordinate(center.z),
                       ChunkCoordinate(center.y), ChunkCoordinate(center.x)};
    // May find a chunk emptied earlier in this frame, which is then filled again instead of being
    // erased by Rebuild.
    Chunk& chunk = chunks[key];
    chunk.key = key;
    chunk.isSheet = layer.has_value();
    chunk.members.push_back(&entry);
    entry.chunk = &chunk;
    MarkDirty(chunk);
    ++mergedMemberCount;
    // Comes after entry.chunk is set, because the cells list members only and their watchers'
    // chunks are followed without a check.
    if (entry.key.mesh == &cube) AddCube(entry);
}

void StaticMeshes::Leave(Entry& entry) {
    // Done while entry.chunk is still set, in the reverse order of Join, so that the cells do not
    // list an entry without a chunk.
    if (entry.key.mesh == &cube) RemoveCube(entry);
    Chunk& chunk = *entry.chunk;
    std::erase(chunk.members, &entry);
    // A chunk left without members stays in the map until Rebuild, which needs it to give back its
    // slots and to refresh its texture's batch.
    MarkDirty(chunk);
    entry.chunk = nullptr;
    --mergedMemberCount;
}

void StaticMeshes::MarkDirty(Chunk& chunk) {
    // Keeps a chunk in the list once. Rebuild erases empty chunks as it walks the list, so a
    // second pointer to one would dangle.
    if (chunk.isDirty) return;
    chunk.isDirty = true;
    dirtyChunks.push_back(&chunk);
}

uint64_t StaticMeshes::AcrossCell(const Mat4& model, int face) const {
    // Twice the face's centre is the centre of an equal cube beyond that face: (0.5, 0, 0) becomes
    // (1, 0, 0), and for a cube at x 3 scaled by 2 the point lies at x 5.
    return CellOf(Vec3(model * Vec4(cubeFaces[face].center * 2.0f, 1)));
}

void StaticMeshes::AddCube(Entry& cube) {
    Cell& home = cells[CellOf(Vec3(cube.instance.model[3]))];
    home.cubes.push_back(&cube);
    for (Entry* watcher : home.watchers) MarkDirty(*watcher->chunk);
    for (int f = 0; f < static_cast<int>(cubeFaces.size()); ++f) {
        // The cell is watched even while it is empty, so that a cube arriving there later marks
        // this one's chunk dirty.
        cells[AcrossCell(cube.instance.model, f)].watchers.push_back(&cube);
    }
}

void StaticMeshes::RemoveCube(Entry& cube) {
    auto forget = [this](uint64_t cell, auto&& update) {
        const auto found = cells.find(cell);
        if (found == cells.end()) return;
        update(found->second);
        // Cells that nobody lies in or looks into are dropped, or the table would grow with each
        // place a cube has ever stood.
        if (found->second.cubes.empty() && found->second.watchers.empty()) cells.erase(found);
    };
    forget(CellOf(Vec3(cube.instance.model[3])), [&](Cell& home) {
        std::erase(home.cubes, &cube);
        for (Entry* watcher : home.watchers) MarkDirty(*watcher->chunk);
    });
    for (int f = 0; f < static_cast<int>(cubeFaces.size()); ++f) {
        forget(AcrossCell(cube.instance.model, f),
               [&](Cell& across) { std::erase(across.watchers, &cube); });
    }
}

void StaticMeshes::Rebuild() {
    ++mergedRebuildCount;
    for (Chunk* chunk : dirtyChunks) {
        chunk->isDirty = false;
        // The batch is marked dirty even when the chunk is about to be erased, so that Upload
        // lists its chunks afresh and keeps no pointer to the erased one.
        auto [item, isNew] = batches.try_emplace(chunk->key.texture);
        item->second.texture = chunk->key.texture;
        item->second.isDirty = true;
        item->second.isSheet = chunk->isSheet;
        if (chunk->members.empty()) {
            ReleaseSlots(*chunk);
            chunks.erase(chunk->key);
        } else {
            BuildChunk(*chunk);
        }
    }
    dirtyChunks.clear();
    // Follows the building of all chunks, since BuildSheets and ReleaseSlots change the table.
    cellTable.Upload();
    faceBatchCount = 0;
    for (auto item = batches.begin(); item != batches.end();) {
        Batch& batch = item->second;
        if (batch.isDirty) Upload(batch);
        if (batch.chunks.empty()) {
            DeleteBuffers(batch);
            item = batches.erase(item);
            continue;
        }
        // Only batches of separate faces are counted; hasSheets takes the rest of the batches to
        // be sheets.
        faceBatchCount += batch.isSheet ? 0 : 1;
        ++item;
    }
}

void StaticMeshes::BuildChunk(Chunk& chunk) {
    ++mergedChunkBuildCount;
    chunk.isBuilt = true;
    // By content, so that the order (which wins where two coincide) follows from the members
    // alone, whatever the order they joined in.
    std::sort(chunk.members.begin(), chunk.members.end(), [](const Entry* a, const Entry* b) {
        return std::memcmp(&a->instance, &b->instance, sizeof(MeshInstance)) < 0;
    });
    constexpr float Far = std::numeric_limits<float>::max();
    // An inside-out box, which the first vertex added replaces on all axes.
    chunk.min = Vec3(Far);
    chunk.max = Vec3(-Far);
    chunk.vertices.clear();
    chunk.indices.clear();
    for (Entry* member : chunk.members) {
        // Worked out again for all cubes of the chunk, which is why marking a neighbour's chunk
        // dirty is enough when a cube comes or goes. By now the joins and leaves of the frame are
        // all in the cells.
        if (member->key.mesh == &cube) member->hiddenFaces = TouchingFaces(*member);
        if (!chunk.isSheet) AddMember(*member, chunk);
    }
    if (chunk.isSheet) BuildSheets(chunk);
}

void StaticMeshes::BuildSheets(Chunk& chunk) {
    sheetFaces.clear();
    for (const Entry* member : chunk.members) {
        const Vec3 center(member->instance.model[3]);
        const Vec3 color(member->instance.color);
        for (int f = 0; f < static_cast<int>(cubeFaces.size()); ++f) {
            if ((member->hiddenFaces >> f) & 1) continue;
            const Vec3 shade = Shade(cubeFaces[f].normal, member->instance.params.x, light);
            // The fourth component carries the sprite's layer; the instance's alpha is not passed
            // on.
            sheetFaces.push_back(
                {center, f, Vec4(color * shade, static_cast<float>(member->sheetLayer))});
        }
    }
    // Hands the chunk's present slots to the builder and takes back the list it leaves. The
    // scratch mesh is copied, not moved, so it keeps its room for the next chunk.
    sheetMesh.slots.assign(chunk.slots.begin(), chunk.slots.end());
    const bool isComplete = sheetBuilder.Build(sheetFaces, cellTable, sheetMesh);
    if (!isComplete && !isCellTableFullLogged) {
        isCellTableFullLogged = true;
        Log::Error(
            "renderer: the still field has more sheets than its cell table holds; "
            "some of its faces are not drawn");
    }
    CopyGrowing(sheetMesh.slots, chunk.slots);
    CopyGrowing(sheetMesh.vertices, chunk.vertices);
    CopyGrowing(sheetMesh.indices, chunk.indices);
    chunk.min = sheetMesh.min;
    chunk.max = sheetMesh.max;
}

void StaticMeshes::ReleaseSlots(Chunk& chunk) {
    // The chunk's list is what remembers these slots, so they go back before Rebuild erases the
    // chunk.
    for (int slot : chunk.slots) cellTable.GiveBack(slot);
    chunk.slots.clear();
}

void StaticMeshes::CreateBuffers(Batch& batch) {
    glGenVertexArrays(1, &batch.vertexArray);
    glBindVertexArray(batch.vertexArray);
    glGenBuffers(1, &batch.vertexBuffer);
    glGenBuffers(1, &batch.indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    // The index buffer's binding is stored in the vertex array, so the vertex array has to be
    // bound first. The vertex buffer is recorded by each glVertexAttribPointer call instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indexBuffer);
    // Attribute locations shared with the baked mesh program.
    const auto stride = static_cast<GLsizei>(sizeof(BakedVertex));
    const struct {
        GLint size;
        size_t offset;
    } attributes[] = {{3, offsetof(BakedVertex, position)},
                      {2, offsetof(BakedVertex, uv)},
                      {4, offsetof(BakedVertex, color)}};
    for (GLuint location = 0; location < 3; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attributes[location].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attributes[location].offset));
    }
}

void StaticMeshes::DeleteBuffers(Batch& batch) {
    glDeleteBuffers(1, &batch.indexBuffer);
    glDeleteBuffers(1, &batch.vertexBuffer);
    glDeleteVertexArrays(1, &batch.vertexArray);
    batch.vertexArray = batch.vertexBuffer = batch.indexBuffer = 0;
    batch.vertexCapacity = batch.indexCapacity = 0;
}

void StaticMeshes::Upload(Batch& batch) {
    batch.isDirty = false;
    batch.chunks.clear();
    // The chunks before the first one built again or moved are in the buffers already.
    size_t vertexCount = 0, indexCount = 0, firstMoved = std::numeric_limits<size_t>::max();
    // Keys sort by texture first, so starting from the lowest coordinates walks exactly this
    // texture's chunks.
    for (auto item =
             chunks.lower_bound({batch.texture, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::min()});
         item != chunks.end() && item->first.texture == batch.texture; ++item) {
        Chunk& chunk = item->second;
        // Reset even for a chunk that is skipped below because all its faces are hidden.
        const bool isBuilt = std::exchange(chunk.isBuilt, false);
        if (chunk.indices.empty()) continue;
        // With chunks of 100, 40 and 60 vertices, a second one rebuilt to 44 moves the third from
        // 140 to 144: copying starts at the second, and the first stays as it is.
        if (isBuilt || chunk.firstVertex != vertexCount || chunk.firstIndex != indexCount) {
            firstMoved = std::min(firstMoved, batch.chunks.size());
        }
        chunk.firstVertex = vertexCount;
        chunk.firstIndex = indexCount;
        vertexCount += chunk.vertices.size();
        indexCount += chunk.indices.size();
        batch.chunks.push_back(&chunk);
    }
    if (batch.chunks.empty()) return;
    if (batch.vertexArray == 0) CreateBuffers(batch);
    glBindVertexArray(batch.vertexArray);
    // Bound by hand because the vertex array does not restore this binding, as it does the index
    // buffer's.
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertexBuffer);
    if (vertexCount > batch.vertexCapacity || indexCount > batch.indexCapacity) {
        // Room to grow, so that most changes copy only the chunks from the changed one on.
        batch.vertexCapacity = vertexCount + vertexCount / 4;
        batch.indexCapacity = indexCount + indexCount / 4;
        glBufferData(GL_ARRAY_BUFFER, batch.vertexCapacity * sizeof(BakedVertex), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, batch.indexCapacity * sizeof(uint32_t), nullptr,
                     GL_DYNAMIC_DRAW);
        // glBufferData has just replaced the storage, so the chunks before the changed one must be
        // copied again too.
        firstMoved = 0;
    }
    if (firstMoved < batch.chunks.size()) CopyChunks(batch, firstMoved);
    // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
    glBindVertexArray(0);
}

void StaticMeshes::CopyChunks(const Batch& batch, size_t first) {
    uploadVertices.clear();
    uploadIndices.clear();
    for (size_t c = first; c < batch.chunks.size(); ++c) {
        const Chunk& chunk = *batch.chunks[c];
        uploadVertices.insert(uploadVertices.end(), chunk.vertices.begin(), chunk.vertices.end());
        const auto base = static_cast<uint32_t>(chunk.firstVertex);
        // Turns the chunk's own index into one for the whole buffer: index 5 of a chunk that
        // starts at vertex 140 becomes 145.
        for (uint32_t index : chunk.indices) uploadIndices.push_back(base + index);
    }
    const Chunk& from = *batch.chunks[first];
    // The chunks lie one after another without gaps, so one copy for each buffer covers them all.
    // Upload must have bound both buffers.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from.firstVertex * sizeof(BakedVertex)),
                    static_cast<GLsizeiptr>(uploadVertices.size() * sizeof(BakedVertex)),
                    uploadVertices.data());
    glBufferSubData(
        GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(from.firstIndex * sizeof(uint32_t)),
        static_cast<GLsizeiptr>(uploadIndices.size() * sizeof(uint32_t)), uploadIndices.data());
}

bool StaticMeshes::TouchesAnyFace(const Mat4& cubeA, int a, const Mat4& cubeB) const {
    // Cubes turned and scaled alike touch only by opposite faces, and do where their centres meet.
    if (cubeA[0] == cubeB[0] && cubeA[1] == cubeB[1] && cubeA[2] == cubeB[2]) {
        return IsNear(Vec3(cubeA * Vec4(cubeFaces[a].center, 1)),
                      Vec3(cubeB * Vec4(cubeFaces[oppositeFace[a]].center, 1)));
    }
    for (int b = 0; b < static_cast<int>(cubeFaces.size()); ++b) {
        if (AreTouching(cubeA, a, cubeB, b)) return true;
    }
    return false;
}

bool StaticMeshes::AreTouching(const Mat4& cubeA, int a, const Mat4& cubeB, int b) const {
    const CubeFace &faceA = cubeFaces[a], &faceB = cubeFaces[b];
    const glm::mat3 turnA(cubeA), turnB(cubeB);
    const Vec3 normalA = glm::normalize(turnA * faceA.normal);
    const Vec3 normalB = glm::normalize(turnB * faceB.normal);
    // Lets through normals within about two and a half degrees of exactly opposite, which allows
    // for rounding.
    if (glm::dot(normalA, normalB) > -0.999f) return false;
    if (!IsNear(Vec3(cubeA * Vec4(faceA.center, 1)), Vec3(cubeB * Vec4(faceB.center, 1)))) {
        return false;
    }
    // The same four corners: the same half edges, each either way round, in either order.
    const Vec3 uA = turnA * faceA.halfU, vA = turnA * faceA.halfV;
    const Vec3 uB = turnB * faceB.halfU, vB = turnB * faceB.halfV;
    // The second pairing covers a cube turned a quarter way round the normal, whose two half edges
    // have changed places.
    return (IsNearEitherWay(uA, uB) && IsNearEitherWay(vA, vB)) ||
           (IsNearEitherWay(uA, vB) && IsNearEitherWay(vA, uB));
}

uint8_t StaticMeshes::TouchingFaces(const Entry& cube) const {
    // A face can lie on a face of the cube one step across it (a cube of its own depth), so cubes
    // are found by the cell of their centre.
    const Mat4& model = cube.instance.model;
    uint8_t hidden = 0;
    for (int f = 0; f < static_cast<int>(cubeFaces.size()); ++f) {
        const auto across = cells.find(AcrossCell(model, f));
        if (across == cells.end()) continue;
        for (const Entry* other : across->second.cubes) {
            if (other != &cube && TouchesAnyFace(model, f, other->instance.model)) {
                // Bit f stands for face f, so face 2 sets the value 4. One touching cube is enough
                // to hide it.
                hidden |= static_cast<uint8_t>(1 << f);
                break;
            }
        }
    }
    return hidden;
}

void StaticMeshes::AddMember(const Entry& member, Chunk& chunk) {
    std::vector<BakedVertex>& vertices = chunk.vertices;
    const MeshData& mesh = member.key.mesh->data();
    const Mat4& model = member.instance.model;
    const glm::mat3 turn(model);
    const Vec4& color = member.instance.color;
    const float lit = member.instance.params.x;
    const bool isCube = member.key.mesh == &cube;
    // Where each of the mesh's vertices went in `vertices`, once it is used.
    placed.assign(mesh.vertices.size(), None);
    // Flat faces share their normal, so the light is worked out once a face.
    Vec3 lastNormal(0), lastShade(1);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // A cube's faces are its triangles in pairs.
        if (isCube && (member.hiddenFaces >> (i / 6)) & 1) continue;
        for (size_t k = i; k < i + 3; ++k) {
            const uint32_t source = mesh.indices[k];
            if (placed[source] == None) {
                const MeshVertex& v = mesh.vertices[source];
                const Vec3 position(model * Vec4(v.position, 1));
                // The starting normal of zero differs from any real one, so the first vertex works
                // out its shade.
                if (v.normal != lastNormal) {
                    lastNormal = v.normal;
                    lastShade = Shade(turn * v.normal, lit, light);
                }
                const Vec4 shaded(Vec3(color) * lastShade, color.w);
                placed[source] = static_cast<uint32_t>(vertices.size());
                vertices.push_back({position, v.uv, shaded});
                chunk.min = glm::min(chunk.min, position);
                chunk.max = glm::max(chunk.max, position);
            }
            chunk.indices.push_back(placed[source]);
        }
    }
}

void StaticMeshes::Draw(const ViewVolume& volume, RenderStats& stats) const {
    for (const auto& [texture, batch] : batches) {
        if (!batch.isSheet) DrawBatch(batch, GL_TEXTURE_2D, volume, stats);
    }
    glBindVertexArray(0);
}

void StaticMeshes::DrawSheets(const ViewVolume& volume, RenderStats& stats) const {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, cellTable.texture());
    // Makes unit 0 active again, since DrawBatch binds the sprite array to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);
    for (const auto& [texture, batch] : batches) {
        if (batch.isSheet) DrawBatch(batch, GL_TEXTURE_2D_ARRAY, volume, stats);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void StaticMeshes::DrawBatch(const Batch& batch, uint32_t target, const ViewVolume& volume,
                             RenderStats& stats) const {
    glBindVertexArray(batch.vertexArray);
    bool isBound = false;
    size_t first = 0, count = 0;
    // Binds the texture at the first run drawn, so a batch wholly out of view binds none and is
    // not counted.
    auto drawRun = [&] {
        if (count == 0) return;
        if (!isBound) {
            glBindTexture(target, batch.texture);
            isBound = true;
            ++stats.batches;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(count / 3);
        count = 0;
    };
    // Neighbouring chunks in view are drawn by one call.
    for (const Chunk* chunk : batch.chunks) {
        // With chunks of 600, 300 and 900 indices and the second out of view, two calls are made:
        // 600 indices from 0 and 900 from 900.
        if (!volume.MayShowBox(chunk->min, chunk->max)) {
            drawRun();
            continue;
        }
        if (count == 0) first = chunk->firstIndex;
        count += chunk->indices.size();
        stats.instances += static_cast<int>(chunk->members.size());
    }
    // Draws the run still open when the last chunk is in view.
    drawRun();
}

}  // namespace engine
