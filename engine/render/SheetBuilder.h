// Lays the faces of unit cubes on a whole-unit lattice into sheets: the faces that face one way in
// one plane, within a square of CellTable::Side cells, share a slot of the cell table, and are
// covered row by row by a few large rectangles (each as wide as its run of faces, then as deep as
// the rows below repeat it), two triangles each whatever the sprites and colours of their cells.
// The sheet program then finds each pixel's cell, sprite and colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BakedVertex.h"
#include "engine/render/CellTable.h"
#include "engine/render/MeshData.h"

namespace engine {

// A face to lay: the centre of its cube, which of the cube mesh's faces it is, and what its cell
// shows (the colour with its light, the sprite layer in w).
struct SheetFace {
    Vec3 cubeCenter;
    int face = 0;
    Vec4 cell;
};

// What a chunk's sheets came to: the slots they hold, their vertices and triangles, and the box
// around them.
struct SheetMesh {
    std::vector<int> slots;
    std::vector<BakedVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 min{0}, max{0};
};

class SheetBuilder {
  public:
    // `cube` is the unit cube mesh, built face by face (four corners, two triangles each).
    explicit SheetBuilder(const MeshData& cube);

    // Gives back `mesh`'s slots and lays `faces` into new ones; false (with the faces that found
    // no slot left out) when the cell table is full.
    bool Build(const std::vector<SheetFace>& faces, CellTable& table, SheetMesh& mesh);
    // Gives back a mesh's slots and empties it.
    static void Release(SheetMesh& mesh, CellTable& table);

  private:
    static constexpr int Side = CellTable::Side;
    // Where a face lies: its sheet (the face, its plane and the lattice's offset from whole
    // units, and which square of cells) and its cell in the square.
    struct Placed {
        std::array<int64_t, 7> sheet;
        int x = 0, y = 0;
        const SheetFace* face = nullptr;
    };
    struct CubeFace {
        Vec3 right, up;                 // unit axes of the face's texture (u, and v upwards)
        std::array<Vec3, 4> corners;    // bottom-left, bottom-right, top-right, top-left
        std::array<uint32_t, 6> order;  // the triangles, as corner numbers
    };

    Placed Place(const SheetFace& face) const;
    // Lays one sheet (placed[first..last)) into a slot.
    bool LaySheet(size_t first, size_t last, CellTable& table, SheetMesh& mesh);
    void AddRectangle(const CubeFace& face, glm::ivec2 origin, glm::ivec2 from, glm::ivec2 to,
                      SheetMesh& mesh) const;

    std::vector<CubeFace> cubeFaces;
    std::vector<Placed> placed;                        // Build's scratch
    std::array<const SheetFace*, Side * Side> grid{};  // LaySheet's scratch
};

}  // namespace engine
