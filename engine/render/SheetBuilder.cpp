#include "engine/render/SheetBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/CellTable.h"

namespace engine {

namespace {
// Offsets from whole units this close (1/64 unit) count as the same lattice.
int64_t Quantised(float value) {
    return static_cast<int64_t>(std::llround(static_cast<double>(value) * 64));
}

int64_t Whole(float value) {
    return static_cast<int64_t>(std::llround(static_cast<double>(value)));
}

int64_t FloorDiv(int64_t value, int64_t by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}
}  // namespace

SheetBuilder::SheetBuilder(const MeshData& cube) {
    for (size_t f = 0; f * 4 + 3 < cube.vertices.size() && f * 6 + 5 < cube.indices.size(); ++f) {
        CubeFace face;
        for (size_t k = 0; k < 4; ++k) face.corners[k] = cube.vertices[f * 4 + k].position;
        for (size_t k = 0; k < 6; ++k) {
            face.order[k] = cube.indices[f * 6 + k] - static_cast<uint32_t>(f * 4);
        }
        face.right = glm::normalize(face.corners[1] - face.corners[0]);
        face.up = glm::normalize(face.corners[3] - face.corners[0]);
        cubeFaces.push_back(face);
    }
}

void SheetBuilder::Release(SheetMesh& mesh, CellTable& table) {
    for (int slot : mesh.slots) table.GiveBack(slot);
    mesh.slots.clear();
    mesh.vertices.clear();
    mesh.indices.clear();
}

SheetBuilder::Placed SheetBuilder::Place(const SheetFace& face) const {
    const CubeFace& cubeFace = cubeFaces[face.face];
    const Vec3& center = face.cubeCenter;
    const Vec3 whole = glm::floor(center + 0.5f);
    const Vec3 normal = glm::cross(cubeFace.right, cubeFace.up);
    // Squares of the lattice itself, whichever way the face's texture runs, so that the cubes of
    // one chunk (as many units on a side as a square has cells) share one square in each plane.
    auto square = [&](const Vec3& axis, bool isDownwards, int& cell) {
        const int64_t unit = Whole(glm::dot(whole, glm::abs(axis)));
        const int64_t at = FloorDiv(unit, Side);
        const int inSquare = static_cast<int>(unit - at * Side);
        const bool isReversed = (glm::dot(axis, Vec3(1)) < 0) != isDownwards;
        cell = isReversed ? Side - 1 - inSquare : inSquare;
        return at;
    };
    Placed placed;
    const int64_t squareX = square(cubeFace.right, false, placed.x);
    const int64_t squareY = square(cubeFace.up, true, placed.y);
    placed.sheet = {face.face,
                    Quantised(glm::dot(center, normal)),
                    Quantised(center.x - whole.x),
                    Quantised(center.y - whole.y),
                    Quantised(center.z - whole.z),
                    squareX,
                    squareY};
    placed.face = &face;
    return placed;
}

bool SheetBuilder::Build(const std::vector<SheetFace>& faces, CellTable& table, SheetMesh& mesh) {
    Release(mesh, table);
    constexpr float Far = std::numeric_limits<float>::max();
    mesh.min = Vec3(Far);
    mesh.max = Vec3(-Far);
    placed.clear();
    for (const SheetFace& face : faces) {
        if (face.face >= 0 && face.face < static_cast<int>(cubeFaces.size())) {
            placed.push_back(Place(face));
        }
    }
    // Of two faces in one cell the one given first shows, as it would drawn first. (Not a stable
    // sort: that allocates a buffer each time.)
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.sheet != b.sheet ? a.sheet < b.sheet : a.face < b.face;
    });
    bool isComplete = true;
    for (size_t first = 0; first < placed.size();) {
        size_t last = first + 1;
        while (last < placed.size() && placed[last].sheet == placed[first].sheet) ++last;
        isComplete = LaySheet(first, last, table, mesh) && isComplete;
        first = last;
    }
    return isComplete;
}

bool SheetBuilder::LaySheet(size_t first, size_t last, CellTable& table, SheetMesh& mesh) {
    const int slot = table.Take();
    if (slot < 0) return false;
    mesh.slots.push_back(slot);
    grid.fill(nullptr);
    for (size_t p = first; p < last; ++p) {
        const SheetFace*& cell = grid[placed[p].y * Side + placed[p].x];
        if (cell) continue;
        cell = placed[p].face;
        table.Set(slot, placed[p].x, placed[p].y, cell->cell);
    }
    const CubeFace& face = cubeFaces[placed[first].face->face];
    const glm::ivec2 origin = table.Origin(slot);
    auto isToCover = [&](int x, int y) { return grid[y * Side + x] != nullptr; };
    // Row by row: a rectangle as wide as the run from its first cell, then as deep as the rows
    // below hold the same run.
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            if (!isToCover(x, y)) continue;
            int right = x;
            while (right + 1 < Side && isToCover(right + 1, y)) ++right;
            int bottom = y;
            auto isRowFree = [&](int row) {
                for (int k = x; k <= right; ++k) {
                    if (!isToCover(k, row)) return false;
                }
                return true;
            };
            while (bottom + 1 < Side && isRowFree(bottom + 1)) ++bottom;
            AddRectangle(face, origin, {x, y}, {right, bottom}, mesh);
            for (int row = y; row <= bottom; ++row) {
                std::fill_n(grid.begin() + row * Side + x, right - x + 1, nullptr);
            }
        }
    }
    return true;
}

void SheetBuilder::AddRectangle(const CubeFace& face, glm::ivec2 origin, glm::ivec2 from,
                                glm::ivec2 to, SheetMesh& mesh) const {
    // The corners of the cubes at the rectangle's corners, so that they lie where the separate
    // faces' corners do.
    const SheetFace* corners[4] = {grid[to.y * Side + from.x], grid[to.y * Side + to.x],
                                   grid[from.y * Side + to.x], grid[from.y * Side + from.x]};
    const glm::ivec2 cells[4] = {
        {from.x, to.y + 1}, {to.x + 1, to.y + 1}, {to.x + 1, from.y}, from};
    const Vec4 bounds(origin.x + from.x, origin.y + from.y, origin.x + to.x, origin.y + to.y);
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int k = 0; k < 4; ++k) {
        const Vec3 position = corners[k]->cubeCenter + face.corners[k];
        mesh.vertices.push_back({position, Vec2(cells[k]), bounds});
        mesh.min = glm::min(mesh.min, position);
        mesh.max = glm::max(mesh.max, position);
    }
    for (uint32_t corner : face.order) mesh.indices.push_back(base + corner);
}

}  // namespace engine
