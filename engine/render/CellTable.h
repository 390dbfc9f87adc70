// What each cell of the still field's sheets shows, in one float texture the sheet program reads
// per pixel: slots of Side x Side cells, one for each sheet, each cell a colour (the face's, with
// its light) and the sprite layer in alpha. Slots are taken and given back as chunks are built;
// the texture grows by rows of slots and changed slots are copied up before the next draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class CellTable {
  public:
    static constexpr int Side = 8;
    // Cells across the texture.
    static constexpr int Width = 1024;

    CellTable() = default;
    ~CellTable();
    CellTable(const CellTable&) = delete;
    CellTable& operator=(const CellTable&) = delete;

    // A free slot, or -1 when the texture can grow no further.
    int Take();
    void GiveBack(int slot);
    // The texel of a slot's first cell.
    glm::ivec2 Origin(int slot) const;
    // Sets a cell of a slot (x, y below Side).
    void Set(int slot, int x, int y, const Vec4& cell);
    // Copies the changed slots into the texture.
    void Upload();
    uint32_t texture() const { return cellTexture; }
    void Clear();

  private:
    static constexpr int SlotsPerRow = Width / Side;

    std::vector<Vec4> cells;  // Width x height, row by row
    std::vector<int> freeSlots;
    std::vector<int> changedSlots;
    int slotCount = 0;      // slots the cells have room for
    int textureHeight = 0;  // rows of the texture, as allocated
    uint32_t cellTexture = 0;
};

}  // namespace engine
