// A file of the private data folder, by name, whose path is built once and kept until the data
// folder changes, so that code saving the same file again and again does not build it each time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFile {
  public:
    explicit DataFile(std::string_view name) : fileName(name) {}

    // <data folder>/<name>, in the data folder set now.
    const std::filesystem::path& Path();

  private:
    std::string fileName;
    uint64_t builtSetting = 0;  // the setting of the data folder `builtPath` was made in
    bool isBuilt = false;
    std::filesystem::path builtPath;
};

}  // namespace engine
