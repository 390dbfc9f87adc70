#include "engine/storage/WrittenFiles.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

namespace {

// The file as a write left it: what changes when anything else replaces or edits it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               mode == other.mode && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct WrittenFile {
    std::string bytes;
    FileIdentity identity;
    bool isKnown = false;  // forgotten files keep their entry, so the next write reuses it
};

// By the file's path as the writer named it; the identity check catches two names of one file.
std::map<std::string, WrittenFile, std::less<>>& Files() {
    static std::map<std::string, WrittenFile, std::less<>> files;
    return files;
}

// The file's identity, without following a link in its place; false when it cannot be looked at.
bool LookUp(const std::filesystem::path& file, FileIdentity& identity) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return false;
    identity = {info.st_dev, info.st_ino, info.st_size, info.st_mode, info.st_mtim, info.st_ctim};
    return true;
}

}  // namespace

bool WrittenFiles::Holds(const std::filesystem::path& file, std::string_view bytes) {
    const auto found = Files().find(std::string_view(file.native()));
    if (found == Files().end() || !found->second.isKnown || found->second.bytes != bytes) {
        return false;
    }
    FileIdentity now;
    return LookUp(file, now) && now == found->second.identity;
}

void WrittenFiles::Remember(const std::filesystem::path& file, std::string_view bytes) {
    FileIdentity identity;
    if (!LookUp(file, identity)) {
        Forget(file);
        return;
    }
    auto found = Files().find(std::string_view(file.native()));
    if (found == Files().end()) {
        found = Files().emplace(file.native(), WrittenFile{}).first;
        // Room for the file to grow as saves do, a few bytes at a time.
        found->second.bytes.reserve(bytes.size() * 2);
    }
    // Assigning keeps the buffer of the earlier bytes when they fit.
    found->second.bytes.assign(bytes);
    found->second.identity = identity;
    found->second.isKnown = true;
}

void WrittenFiles::Forget(const std::filesystem::path& file) {
    const auto found = Files().find(std::string_view(file.native()));
    if (found != Files().end()) found->second.isKnown = false;
}

void WrittenFiles::ForgetAll() {
    Files().clear();
}

}  // namespace engine
