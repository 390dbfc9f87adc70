/*
 * Keeps both sides at least 1, so aspect() never divides by zero.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

}  // namespace engine
