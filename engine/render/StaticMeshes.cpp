#include "engine/render/StaticMeshes.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "engine/render/Renderer.h"
#include "engine/render/ViewVolume.h"

namespace engine {

namespace {
constexpr size_t ChunkMembers = 256;
constexpr uint32_t None = std::numeric_limits<uint32_t>::max();
// Corners this close (world units) count as the same point.
constexpr float SamePoint = 1e-3f;

bool IsNear(const Vec3& a, const Vec3& b) {
    return glm::dot(a - b, a - b) < SamePoint * SamePoint;
}

bool IsNearEitherWay(const Vec3& a, const Vec3& b) {
    return IsNear(a, b) || IsNear(a, -b);
}

// The cell of a 1/64 unit grid a point falls in, as one number (never all ones).
uint64_t CellOf(const Vec3& point) {
    uint64_t cell = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto q = static_cast<int64_t>(std::floor(point[axis] * 64.0f + 0.5f));
        cell = (cell << 21) | (static_cast<uint64_t>(q) & 0x1FFFFF);
    }
    return cell;
}

// The bits of a 10-bit number spread to every third place, for a Z-order curve through 3D.
uint32_t Spread(uint32_t v) {
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

// The same as the mesh program's per-vertex light.
Vec3 Shade(const Vec3& normal, float lit, const MeshLight& light) {
    const float diffuse = std::max(glm::dot(glm::normalize(normal), -light.direction), 0.0f);
    const Vec3 shaded = light.ambient + (1 - light.ambient) * diffuse * light.color;
    return glm::mix(Vec3(1), shaded, lit);
}
}  // namespace

StaticMeshes::StaticMeshes(const GpuMesh& cube) : cube(cube) {
    // The cube mesh is built face by face: four corners (bottom-left, bottom-right, top-right,
    // top-left) and two triangles each.
    const std::vector<MeshVertex>& corners = cube.data().vertices;
    for (size_t f = 0; f + 3 < corners.size(); f += 4) {
        const Vec3 &a = corners[f].position, &b = corners[f + 1].position,
                   &d = corners[f + 3].position;
        cubeFaces.push_back({(a + corners[f + 2].position) * 0.5f, corners[f].normal,
                             (b - a) * 0.5f, (d - a) * 0.5f});
    }
    for (const CubeFace& face : cubeFaces) {
        const auto opposite = std::find_if(cubeFaces.begin(), cubeFaces.end(), [&](auto& other) {
            return IsNear(other.normal, -face.normal);
        });
        oppositeFace.push_back(static_cast<int>(opposite - cubeFaces.begin()));
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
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
    glBindVertexArray(0);
}

StaticMeshes::~StaticMeshes() {
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void StaticMeshes::BeginFrame(const MeshLight& frameLight) {
    ++frame;
    offered = 0;
    if (frameLight == light) return;
    light = frameLight;
    if (mergedMemberCount > 0) isDirty = true;
}

bool StaticMeshes::Offer(const MeshRenderer* renderer, const MeshDrawKey& key,
                         const MeshInstance& instance) {
    if (key.isCutOut || !key.mesh || key.mesh->isSmooth()) return false;
    auto [item, isNew] = tracked.try_emplace(renderer);
    Entry& entry = item->second;
    entry.seenFrame = frame;
    ++offered;
    if (isNew || entry.key != key || !(entry.instance == instance)) {
        if (entry.isMember) isDirty = true;
        entry.key = key;
        entry.instance = instance;
        entry.stillFrames = 0;
        entry.isMember = false;
        return false;
    }
    if (entry.isMember) return true;
    if (++entry.stillFrames < StillFrames) return false;
    entry.isMember = true;
    isDirty = true;
    return true;
}

void StaticMeshes::EndFrame() {
    if (offered != tracked.size()) {
        std::erase_if(tracked, [this](const auto& item) {
            if (item.second.seenFrame == frame) return false;
            if (item.second.isMember) isDirty = true;
            return true;
        });
    }
    if (isDirty) Rebuild();
}

void StaticMeshes::Clear() {
    tracked.clear();
    batches.clear();
    mergedMemberCount = 0;
    isDirty = false;
}

void StaticMeshes::Rebuild() {
    isDirty = false;
    ++mergedRebuildCount;
    batches.clear();
    mergedMemberCount = 0;
    std::vector<Entry*> cubes;
    std::map<uint32_t, std::vector<Entry*>> byTexture;
    for (auto& [renderer, entry] : tracked) {
        if (!entry.isMember) continue;
        ++mergedMemberCount;
        byTexture[entry.key.texture].push_back(&entry);
        if (entry.key.mesh == &cube) cubes.push_back(&entry);
    }
    HideTouchingFaces(cubes);
    std::vector<BakedVertex> vertices;
    std::vector<uint32_t> indices;
    // Enough for a field of cubes that show about two faces each.
    vertices.reserve(static_cast<size_t>(mergedMemberCount) * 12);
    indices.reserve(static_cast<size_t>(mergedMemberCount) * 18);
    for (auto& [texture, members] : byTexture) AddBatch(texture, members, vertices, indices);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(BakedVertex), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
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
    if (glm::dot(normalA, normalB) > -0.999f) return false;
    if (!IsNear(Vec3(cubeA * Vec4(faceA.center, 1)), Vec3(cubeB * Vec4(faceB.center, 1)))) {
        return false;
    }
    // The same four corners: the same half edges, each either way round, in either order.
    const Vec3 uA = turnA * faceA.halfU, vA = turnA * faceA.halfV;
    const Vec3 uB = turnB * faceB.halfU, vB = turnB * faceB.halfV;
    return (IsNearEitherWay(uA, uB) && IsNearEitherWay(vA, vB)) ||
           (IsNearEitherWay(uA, vB) && IsNearEitherWay(vA, uB));
}

void StaticMeshes::HideTouchingFaces(const std::vector<Entry*>& cubes) const {
    // A face can lie on a face of the cube one step across it (a cube of its own depth), so cubes
    // are found by the cell of their centre. The cells sit in an open-addressed table (flat
    // arrays, where a node-based map would allocate per cube); each heads a chain through `next`.
    const size_t capacity = std::bit_ceil(std::max<size_t>(cubes.size() * 2, 16));
    const int shift = 64 - std::countr_zero(capacity);  // the product's top bits pick the slot
    constexpr uint64_t Free = ~uint64_t{0};
    std::vector<uint64_t> cells(capacity, Free);
    std::vector<uint32_t> firstInCell(capacity, None);
    std::vector<uint32_t> next(cubes.size(), None);
    auto slotOf = [&](uint64_t cell) {
        size_t slot = (cell * 0x9E3779B97F4A7C15ull) >> shift;
        while (cells[slot] != Free && cells[slot] != cell) slot = (slot + 1) & (capacity - 1);
        return slot;
    };
    // The placements side by side, read far faster than through the entries.
    std::vector<Mat4> models(cubes.size());
    for (uint32_t c = 0; c < cubes.size(); ++c) {
        cubes[c]->hiddenFaces = 0;
        models[c] = cubes[c]->instance.model;
        const uint64_t cell = CellOf(Vec3(models[c][3]));
        const size_t slot = slotOf(cell);
        cells[slot] = cell;
        next[c] = firstInCell[slot];
        firstInCell[slot] = c;
    }
    const auto faceCount = static_cast<int>(cubeFaces.size());
    for (uint32_t c = 0; c < cubes.size(); ++c) {
        const Mat4& model = models[c];
        uint8_t hidden = 0;
        for (int f = 0; f < faceCount; ++f) {
            const Vec3 across(model * Vec4(cubeFaces[f].center * 2.0f, 1));
            for (uint32_t other = firstInCell[slotOf(CellOf(across))]; other != None;
                 other = next[other]) {
                if (other != c && TouchesAnyFace(model, f, models[other])) {
                    hidden |= static_cast<uint8_t>(1 << f);
                    break;
                }
            }
        }
        cubes[c]->hiddenFaces = hidden;
    }
}

void StaticMeshes::AddBatch(uint32_t texture, std::vector<Entry*>& members,
                            std::vector<BakedVertex>& vertices, std::vector<uint32_t>& indices) {
    // Along a Z-order curve over the members' bounds, so that each chunk covers a compact region.
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Entry* member : members) {
        low = glm::min(low, Vec3(member->instance.model[3]));
        high = glm::max(high, Vec3(member->instance.model[3]));
    }
    const Vec3 scale = 1023.0f / glm::max(high - low, Vec3(1e-6f));
    auto codeOf = [&](const Entry* member) {
        const glm::uvec3 q = glm::uvec3(
            glm::clamp((Vec3(member->instance.model[3]) - low) * scale, Vec3(0), Vec3(1023)));
        return Spread(q.x) | Spread(q.y) << 1 | Spread(q.z) << 2;
    };
    std::vector<std::pair<uint32_t, Entry*>> order;
    order.reserve(members.size());
    for (Entry* member : members) order.emplace_back(codeOf(member), member);
    // Ties go by content, so that the order (which wins where two coincide) is the same each run.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return std::memcmp(&a.second->instance, &b.second->instance, sizeof(MeshInstance)) < 0;
    });
    Batch batch{texture, {}};
    for (size_t i = 0; i < order.size(); ++i) {
        if (i % ChunkMembers == 0) {
            constexpr float Far = std::numeric_limits<float>::max();
            batch.chunks.push_back({Vec3(Far), Vec3(-Far), indices.size(), 0, 0});
        }
        AddMember(*order[i].second, batch.chunks.back(), vertices, indices);
    }
    std::erase_if(batch.chunks, [](const Chunk& chunk) { return chunk.indexCount == 0; });
    if (!batch.chunks.empty()) batches.push_back(std::move(batch));
}

void StaticMeshes::AddMember(const Entry& member, Chunk& chunk, std::vector<BakedVertex>& vertices,
                             std::vector<uint32_t>& indices) {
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
            indices.push_back(placed[source]);
        }
    }
    chunk.indexCount = indices.size() - chunk.firstIndex;
    ++chunk.instances;
}

void StaticMeshes::Draw(const ViewVolume& volume, RenderStats& stats) const {
    if (batches.empty()) return;
    glBindVertexArray(vertexArray);
    for (const Batch& batch : batches) {
        bool isBound = false;
        size_t first = 0, count = 0;
        auto drawRun = [&] {
            if (count == 0) return;
            if (!isBound) {
                glBindTexture(GL_TEXTURE_2D, batch.texture);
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
        for (const Chunk& chunk : batch.chunks) {
            if (!volume.MayShowBox(chunk.min, chunk.max)) {
                drawRun();
                continue;
            }
            if (count == 0) first = chunk.firstIndex;
            count += chunk.indexCount;
            stats.instances += chunk.instances;
        }
        drawRun();
    }
    glBindVertexArray(0);
}

}  // namespace engine
