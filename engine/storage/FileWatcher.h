// Tells which of a set of files changed on disk since it last looked, by their modification time
// and size (a file that appears or goes away counts as changed). Polled: a look is one status
// call per file, cheap for the tens of files a designer edits, the same on every desktop system,
// and it sees a file that an editor saves by writing a new file and renaming it over the old one,
// which a watch of the old file's inode (inotify) loses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {

class FileWatcher {
  public:
    // Watches exactly these files from now on: those watched already keep what was last seen of
    // them, new ones are looked at now, so only later changes count.
    void Watch(const std::vector<std::filesystem::path>& files);
    size_t watchedCount() const { return stamps.size(); }
    // The watched files that changed since the last look (or since they were added), in path
    // order; each change is reported once.
    std::vector<std::filesystem::path> TakeChanged();

  private:
    // What is seen of a file; a missing or unreadable one is all zeros.
    struct Stamp {
        std::filesystem::file_time_type time{};
        uintmax_t size = 0;
        bool isPresent = false;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Look(const std::filesystem::path& file);

    std::map<std::filesystem::path, Stamp> stamps;
};

}  // namespace engine
