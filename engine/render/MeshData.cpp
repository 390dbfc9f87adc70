#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
bool IsOpaque(const Sprite& sprite, int x, int y) {
    if (x < 0 || y < 0 || x >= sprite.width || y >= sprite.height) return false;
    return sprite.pixels[(static_cast<size_t>(y) * sprite.width + x) * 4 + 3] >= 128;
}

struct FaceSpec {
    Vec3 normal;
    Vec3 up;
};

// The six faces of a box; sides have +Y as their texture's up, the top and bottom face +Z.
const FaceSpec BoxFaces[6] = {
    {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
};
}  // namespace

void MeshData::AddFace(const Vec3& normal, const Vec3& up, const Vec3& center, Vec2 halfSize,
                       Vec2 uvMin, Vec2 uvMax) {
    // Seen from outside, with +X to the right of a viewer looking along +Z, right is normal x up.
    const Vec3 right = glm::cross(normal, up);
    const auto base = static_cast<uint32_t>(vertices.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // BL, BR, TR, TL
    for (const Vec2& c : corners) {
        const Vec3 position = center + right * (c.x * halfSize.x) + up * (c.y * halfSize.y);
        const Vec2 uv(c.x < 0 ? uvMin.x : uvMax.x, c.y < 0 ? uvMax.y : uvMin.y);
        vertices.push_back({position, normal, uv});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void MeshData::FixWinding() {
    // On screen (x right, y up, looking along +Z) a counter-clockwise triangle's cross product
    // points away from the viewer, that is into the surface.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(cross, a.normal + b.normal + c.normal) > 0) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
}

MeshData MeshData::Cube() {
    MeshData mesh;
    for (const FaceSpec& face : BoxFaces) {
        mesh.AddFace(face.normal, face.up, face.normal * 0.5f, Vec2(0.5f), Vec2(0), Vec2(1));
    }
    mesh.FixWinding();
    return mesh;
}

MeshData MeshData::Quad() {
    MeshData mesh;
    mesh.AddFace({0, 0, -1}, {0, 1, 0}, Vec3(0), Vec2(0.5f), Vec2(0), Vec2(1));
    mesh.FixWinding();
    return mesh;
}

MeshData MeshData::Sphere(int rings, int segments) {
    MeshData mesh;
    const float pi = std::numbers::pi_v<float>;
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * pi * s / segments;
            const Vec3 normal(std::sin(theta) * std::cos(phi), std::cos(theta),
                              std::sin(theta) * std::sin(phi));
            mesh.vertices.push_back(
                {normal * 0.5f, normal,
                 Vec2(static_cast<float>(s) / segments, static_cast<float>(r) / rings)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * stride + s, b = a + stride;
            // Skip the degenerate halves at the poles.
            if (r != 0) mesh.indices.insert(mesh.indices.end(), {a, b, a + 1});
            if (r + 1 != static_cast<uint32_t>(rings)) {
                mesh.indices.insert(mesh.indices.end(), {a + 1, b, b + 1});
            }
        }
    }
    mesh.FixWinding();
    return mesh;
}

MeshData MeshData::ExtrudedSprite(const Sprite& sprite) {
    MeshData mesh;
    if (sprite.width <= 0 || sprite.height <= 0) return mesh;
    const float pixel = 1.0f / static_cast<float>(std::max(sprite.width, sprite.height));
    const Vec2 half(sprite.width * pixel * 0.5f, sprite.height * pixel * 0.5f);
    // Front and back show the whole sprite; the cut-out hides its transparent pixels.
    mesh.AddFace({0, 0, -1}, {0, 1, 0}, {0, 0, -pixel * 0.5f}, half, Vec2(0), Vec2(1));
    mesh.AddFace({0, 0, 1}, {0, 1, 0}, {0, 0, pixel * 0.5f}, half, Vec2(1, 0), Vec2(0, 1));
    const Vec2 texel(1.0f / sprite.width, 1.0f / sprite.height);
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            if (!IsOpaque(sprite, x, y)) continue;
            // Image rows go down, the mesh's Y goes up.
            const Vec3 center(-half.x + (x + 0.5f) * pixel, half.y - (y + 0.5f) * pixel, 0);
            const Vec2 uv((x + 0.5f) * texel.x, (y + 0.5f) * texel.y);
            const struct {
                int dx, dy;
                Vec3 normal;
            } sides[4] = {
                {1, 0, {1, 0, 0}}, {-1, 0, {-1, 0, 0}}, {0, -1, {0, 1, 0}}, {0, 1, {0, -1, 0}}};
            for (const auto& side : sides) {
                if (IsOpaque(sprite, x + side.dx, y + side.dy)) continue;
                const Vec3 up = side.normal.y == 0 ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
                // Every corner samples the pixel's centre, so the side has the pixel's colour.
                mesh.AddFace(side.normal, up, center + side.normal * (pixel * 0.5f),
                             Vec2(pixel * 0.5f), uv, uv);
            }
        }
    }
    mesh.FixWinding();
    return mesh;
}

}  // namespace engine
