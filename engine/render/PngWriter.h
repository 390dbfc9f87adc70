// Writes read-back pixels as a PNG file (screenshots), through stb_image_write.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/OffscreenTarget.h"

namespace engine {

class PngWriter {
  public:
    // Writes the image (top row first); false with `error` set when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const PixelImage& image,
                      std::string* error);
};

}  // namespace engine
