// What this process last wrote to each whole file, so that writing the same bytes again can be
// left out. A file is taken to hold them still only while it is the very file the write left
// (same device and inode, not a link) with the same size, mode and change times: a file replaced,
// edited, removed or swapped for a link since then is no longer known, and is written again.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

namespace engine {

class WrittenFiles {
  public:
    // Whether `file` is known to hold exactly `bytes`: its last remembered write left them, and
    // the file on disk is still the one that write made.
    static bool Holds(const std::filesystem::path& file, std::string_view bytes);
    // Remembers `bytes` as what `file` holds right after a successful write; forgets the file
    // when it cannot be looked at.
    static void Remember(const std::filesystem::path& file, std::string_view bytes);
    static void Forget(const std::filesystem::path& file);
    static void ForgetAll();
};

}  // namespace engine
