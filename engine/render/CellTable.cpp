/*
 * Keeps the whole cell table in memory and sends the texture only what changed. Take hands out a
 * slot, Set writes its cells and notes the slot, and Upload passes the noted slots on. Growing
 * enlarges only the copy in memory; the texture follows at the next Upload with a change to send.
 */
#include "engine/render/CellTable.h"

#include <algorithm>

#include "engine/render/Gl.h"

namespace engine {

CellTable::~CellTable() {
    Clear();
}

void CellTable::Clear() {
    glDeleteTextures(1, &cellTexture);
    cellTexture = 0;
    cells.clear();
    freeSlots.clear();
    changedSlots.clear();
    slotCount = textureHeight = 0;
}

int CellTable::Take() {
    if (freeSlots.empty()) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        const int rows = slotCount / SlotsPerRow;
        if ((rows + 1) * Side > maxSize) return -1;
        // A row of slots at a time, taken from the left.
        for (int slot = slotCount + SlotsPerRow - 1; slot >= slotCount; --slot) {
            freeSlots.push_back(slot);
        }
        slotCount += SlotsPerRow;
        // New rows go below the old ones, so slots already taken keep their cells and origins.
        cells.resize(static_cast<size_t>(Width) * (rows + 1) * Side, Vec4(0));
    }
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

// The slot goes on top of the stack and is the next one taken; its cells keep their old values
// until Set.
void CellTable::GiveBack(int slot) {
    freeSlots.push_back(slot);
}

// Slot 130 gives x = 130 % 128 * 8 = 16 and y = 130 / 128 * 8 = 8.
glm::ivec2 CellTable::Origin(int slot) const {
    return {slot % SlotsPerRow * Side, slot / SlotsPerRow * Side};
}

void CellTable::Set(int slot, int x, int y, const Vec4& cell) {
    const glm::ivec2 origin = Origin(slot);
    cells[static_cast<size_t>(origin.y + y) * Width + origin.x + x] = cell;
    // Looking at the last entry alone stops a run of writes from listing its slot repeatedly;
    // Upload drops the other repeats.
    if (changedSlots.empty() || changedSlots.back() != slot) changedSlots.push_back(slot);
}

void CellTable::Upload() {
    if (changedSlots.empty()) return;
    if (cellTexture == 0) glGenTextures(1, &cellTexture);
    glBindTexture(GL_TEXTURE_2D, cellTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int height = static_cast<int>(cells.size() / Width);
    if (height != textureHeight) {
        // Room for more rows: the whole table again.
        textureHeight = height;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, Width, height, 0, GL_RGBA, GL_FLOAT,
                     cells.data());
        // Float textures cannot be filtered; the program fetches whole texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        changedSlots.clear();
        return;
    }
    std::sort(changedSlots.begin(), changedSlots.end());
    changedSlots.erase(std::unique(changedSlots.begin(), changedSlots.end()), changedSlots.end());
    // A slot's eight rows lie a full table row apart in memory, so GL must skip 1024 cells between
    // them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, Width);
    for (int slot : changedSlots) {
        const glm::ivec2 origin = Origin(slot);
        glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, Side, Side, GL_RGBA, GL_FLOAT,
                        cells.data() + static_cast<size_t>(origin.y) * Width + origin.x);
    }
    // This setting belongs to the context and would skew later uploads of other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    changedSlots.clear();
}

}  // namespace engine
