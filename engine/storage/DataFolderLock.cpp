#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// The lock file, for reading and writing where the folder allows, else for reading: a lock
// needs no write access.
int OpenLockFile(const fs::path& file) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
    return ::open(file.c_str(), O_RDONLY | flags);
}

// The holder's process id as it wrote it, or empty.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : "";
}

// Writes this process's id for a second copy to name; a lock file that cannot be written (a
// read-only folder, a full disk) still locks.
void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder,
                                                        std::string* error) {
    std::error_code code;
    fs::create_directories(folder, code);
    const fs::path file = folder / FileName;
    const int fd = OpenLockFile(file);
    std::string reason = fd < 0 ? ErrnoText() : "";
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            const std::string holder = HolderOf(fd);
            if (error) {
                *error = "the game is already running on the data folder " + folder.string() +
                         (holder.empty() ? "" : " (process " + holder + ")");
            }
            ::close(fd);
            return nullptr;
        }
        reason = ErrnoText();
    }
    if (!reason.empty()) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "cannot lock the data folder " + folder.string() + ": " + reason;
        return nullptr;
    }
    WriteHolder(fd);
    Storage::RemoveLeftoverTemporaries(folder);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    ::close(fd);
}

}  // namespace engine
