/*
 * Keeps one process-wide set of folder paths: Ensure goes to the disk only for a path not in it,
 * and MakeAgainIfGone drops a path after a failed write.
 */
#include "engine/storage/KnownFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

namespace engine {

namespace {

std::set<std::string, std::less<>>& Folders() {
    static std::set<std::string, std::less<>> folders;
    return folders;
}

}  // namespace

std::string_view KnownFolders::FolderOf(std::string_view file) {
    const size_t separator = file.rfind('/');
    if (separator == std::string_view::npos) return {};
    std::string_view folder = file.substr(0, separator);
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    // Nothing is left when the only separator leads the path, so "/a" gives "/" and not the empty
    // text that stands for the current folder.
    return folder.empty() ? file.substr(0, 1) : folder;
}

bool KnownFolders::Ensure(std::string_view folder, std::string& error) {
    if (folder.empty() || Folders().contains(folder)) return true;
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(folder), code);
    if (code) {
        error = code.message();
        return false;
    }
    Folders().emplace(folder);
    return true;
}

bool KnownFolders::MakeAgainIfGone(std::string_view folder) {
    const auto found = Folders().find(folder);
    if (found == Folders().end()) return false;
    // Erased before the check, because Ensure returns at once for a path still in the set.
    Folders().erase(found);
    struct stat info {};
    const std::string path(folder);
    // lstat does not follow links, so even a dangling link counts as present.
    if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) return false;
    std::string ignored;
    return Ensure(folder, ignored);
}

void KnownFolders::ForgetAll() {
    Folders().clear();
}

}  // namespace engine
