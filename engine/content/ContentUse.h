// Which content file each definition (a record, sprite, template or scene) was read from, and which
// files each file referred to while it was loaded, so that a watcher can tell the files a running
// scene uses: while tracking is on, each definition the game looks up marks its file and, through
// the references, every file that file needs (the templates it builds on, the records and sprites
// they name).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace engine {

class ContentUse {
  public:
    // `definition` was read from `file` (a path under the content root).
    void Define(const void* definition, const std::filesystem::path& file);
    // The file being read from now on (lookups made meanwhile are its references); returns the
    // one read before, to give back to EndReading.
    std::optional<size_t> BeginReading(const std::filesystem::path& file);
    void EndReading(std::optional<size_t> previous) { readingFile = previous; }
    // A lookup found `definition`: a reference of the file being read, or a use while tracking.
    void Found(const void* definition);
    void SetTracking(bool isOn) { isTracking = isOn; }
    bool isTrackingOn() const { return isTracking; }
    // The files marked since the last call with all the files they refer to, sorted; clears the
    // marks.
    std::vector<std::filesystem::path> TakeUsedFiles();

  private:
    size_t Index(const std::filesystem::path& file);

    std::vector<std::filesystem::path> files;
    std::map<std::filesystem::path, size_t> fileIndices;
    std::unordered_map<const void*, size_t> definitionFiles;
    std::vector<std::set<size_t>> references;  // by file index
    std::optional<size_t> readingFile;
    std::set<size_t> usedFiles;
    bool isTracking = false;
};

}  // namespace engine
