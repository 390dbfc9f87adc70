/*
 * Finds changes by comparing a stored stamp per path with a fresh look at the disk; Watch replaces
 * the set of paths, and TakeChanged moves their stamps forward.
 */
#include "engine/storage/FileWatcher.h"

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

FileWatcher::Stamp FileWatcher::Look(const fs::path& file) {
    std::error_code error;
    Stamp stamp;
    stamp.time = fs::last_write_time(file, error);
    if (error) return {};
    stamp.size = fs::file_size(file, error);
    if (error) return {};
    stamp.isPresent = true;
    return stamp;
}

void FileWatcher::Watch(const std::vector<fs::path>& files) {
    std::map<fs::path, Stamp> next;
    for (const fs::path& file : files) {
        const auto known = stamps.find(file);
        // A stamp carried over may already be out of date, so a change made before this call is
        // still reported by the next TakeChanged.
        next.emplace(file, known != stamps.end() ? known->second : Look(file));
    }
    stamps = std::move(next);
}

std::vector<fs::path> FileWatcher::TakeChanged() {
    std::vector<fs::path> changed;
    for (auto& [file, stamp] : stamps) {
        const Stamp now = Look(file);
        if (now == stamp) continue;
        stamp = now;
        changed.push_back(file);
    }
    return changed;
}

}  // namespace engine
