// A vertex of the merged still meshes, in world space. For separate faces: the texture coordinate
// and the colour with the light applied. For a sheet's rectangle: the cell coordinate in its slot
// of the cell table (whole numbers at cell edges, growing along the face's texture axes) and the
// rectangle's first and last cell in the table, in `color` as (x, y, x, y).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct BakedVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

}  // namespace engine
