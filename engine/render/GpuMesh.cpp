/*
 * Uploads a mesh once and draws many copies of it from a buffer of instances. The constructor
 * records the layout of both vertex and instance data in one vertex array, so DrawInstanced only
 * has to bind that array, refill the instance buffer and draw. Each mesh also takes a number from
 * a running count, which MeshDrawKey sorts by.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>

#include "engine/render/Gl.h"

namespace engine {

namespace {
// Meshes are made and drawn on the thread that owns the GL context.
uint64_t madeMeshCount = 0;

// Attribute locations shared with the mesh shader.
constexpr GLuint PositionAttribute = 0, NormalAttribute = 1, UvAttribute = 2, ModelAttribute = 3,
                 ColorAttribute = 7, ParamsAttribute = 8;

// The mesh's vertex array and its instance buffer must be bound: the pointer call stores the
// buffer bound at that moment.
void InstanceAttribute(GLuint location, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(offset));
    // Advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

// Compares normals exactly, within each triangle only. A cube whose faces have their own vertices
// is therefore not smooth, though its faces differ from one another. A mesh without triangles is
// not smooth either.
bool HasSmoothNormals(const MeshData& data) {
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const Vec3& normal = data.vertices[data.indices[i]].normal;
        if (data.vertices[data.indices[i + 1]].normal != normal ||
            data.vertices[data.indices[i + 2]].normal != normal) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::strong_ordering MeshDrawKey::operator<=>(const MeshDrawKey& other) const {
    // A key without a mesh counts as 0 and sorts before the real meshes, which start at 1.
    const uint64_t meshOrder = mesh ? mesh->order() : 0;
    const uint64_t otherMeshOrder = other.mesh ? other.mesh->order() : 0;
    if (const auto byCutOut = isCutOut <=> other.isCutOut; byCutOut != 0) return byCutOut;
    if (const auto byMesh = meshOrder <=> otherMeshOrder; byMesh != 0) return byMesh;
    return texture <=> other.texture;
}

GpuMesh::GpuMesh(const MeshData& data)
    : meshData(data),
      indexCount(static_cast<int>(data.indices.size())),
      isMeshSmooth(HasSmoothNormals(data)),
      meshOrder(++madeMeshCount) {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(NormalAttribute);
    glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(UvAttribute);
    glVertexAttribPointer(UvAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &indexBuffer);
    // The vertex array remembers this binding, so drawing needs no index buffer bind of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t),
                 data.indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix attribute fills four locations, one per column: column 2 goes to location 5, 32
    // bytes into the matrix.
    for (GLuint column = 0; column < 4; ++column) {
        InstanceAttribute(ModelAttribute + column,
                          offsetof(MeshInstance, model) + column * sizeof(Vec4));
    }
    InstanceAttribute(ColorAttribute, offsetof(MeshInstance, color));
    InstanceAttribute(ParamsAttribute, offsetof(MeshInstance, params));
    // Unbound so that a later index buffer bind elsewhere cannot replace this mesh's.
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void GpuMesh::DrawInstanced(std::span<const MeshInstance> instances) {
    if (instances.empty() || indexCount == 0) return;
    glBindVertexArray(vertexArray);
    // The array buffer binding is not part of the vertex array, and the two uploads below write to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size_bytes();
    if (instances.size() > instanceCapacity) {
        // Capacity counts instances, not bytes. A batch of 100 makes room for 200, so a following
        // batch of 150 needs no new storage. The buffer keeps its name, so the recorded attribute
        // pointers stay valid.
        instanceCapacity = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity * sizeof(MeshInstance), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindVertexArray(0);
}

}  // namespace engine
