// The vertices and triangles of the built-in meshes, made on the CPU so they can be checked
// without a GPU: the unit cube with a full texture on each face, the unit quad, a UV sphere and a
// sprite extruded into a solid one pixel thick. Texture rows run top first (v = 0 at the top).
// Every triangle is wound counter-clockwise as seen from outside on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Sprite.h"
#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    static MeshData Cube();
    // Facing -Z, towards a camera that looks along +Z.
    static MeshData Quad();
    static MeshData Sphere(int rings = 16, int segments = 24);
    // The sprite's larger side spans one unit: a front and a back quad (drawn with the alpha
    // cut-out) one pixel apart, and a side face of the pixel's colour along every edge between an
    // opaque pixel (alpha of one half or more) and a transparent one or the border.
    static MeshData ExtrudedSprite(const Sprite& sprite);

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  private:
    // A face of a box: its outward normal, the direction of its texture's up, its centre and
    // half extents along (right, up); uv rectangle with v = 0 at the top.
    void AddFace(const Vec3& normal, const Vec3& up, const Vec3& center, Vec2 halfSize, Vec2 uvMin,
                 Vec2 uvMax);
    // Makes every triangle face the side its vertex normals point to.
    void FixWinding();
};

}  // namespace engine
