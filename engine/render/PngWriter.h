// Writes read-back pixels as a PNG file (screenshots), through stb_image_write.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/OffscreenTarget.h"

namespace engine {

class PngWriter {
  public:
    // Writes the image (top row first). A file is replaced atomically, so a write that fails (a
    // full disk) leaves no part of a PNG; false with `error` naming the file and the fault.
    static bool Write(const std::filesystem::path& path, const PixelImage& image,
                      std::string* error);
};

}  // namespace engine
