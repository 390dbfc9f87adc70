// Writes read-back pixels as a PNG file (screenshots), through stb_image_write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class PngWriter {
  public:
    // Writes `width` x `height` RGBA8 pixels, top row first. A file is replaced atomically, so a
    // write that fails (a full disk) leaves no part of a PNG; false with `error` naming the file
    // and the fault.
    static bool Write(const std::filesystem::path& path, int width, int height,
                      std::span<const uint8_t> rgba, std::string* error);
};

}  // namespace engine
