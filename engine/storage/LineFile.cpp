#include "engine/storage/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr size_t ChunkBytes = 16384;

// A file kept open between appends, and which file it is; fd -1 is the room kept for a file not
// open now, so that opening it again does not make the entry again.
struct OpenFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

// By the path the file was opened under.
std::map<std::string, OpenFile, std::less<>>& OpenFiles() {
    static std::map<std::string, OpenFile, std::less<>> files;
    return files;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Opens the file for appending without following a link in its place; a link found there is
// moved aside and the open tried once more. -1 with `error` on failure.
int OpenForAppend(const fs::path& file, std::string& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(
            file.c_str(),
            O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd >= 0 || errno != ELOOP || attempt > 0) {
            if (fd < 0) error = ErrnoText();
            return fd;
        }
        const fs::path kept = Storage::KeepDamaged(file);
        if (kept.empty()) {
            error = "a link is in its place and cannot be moved aside";
            return -1;
        }
        Log::Warning(file.string() +
                     " was a link, which is not followed out of the data folder; "
                     "kept it as " +
                     kept.string() + " and started a new file");
    }
    return -1;
}

// Where the last whole line ends: the offset after its '\n', 0 when there is none. -1 on a read
// error.
off_t EndOfLastLine(int fd, off_t size) {
    char chunk[ChunkBytes];
    off_t end = size;
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(ChunkBytes) ? end - ChunkBytes : 0;
        const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - start), start);
        if (n != end - start) return -1;
        for (ssize_t i = n; i > 0; --i) {
            if (chunk[i - 1] == '\n') return start + i;
        }
        end = start;
    }
    return 0;
}

std::string ReadRange(int fd, off_t start, off_t end) {
    std::string bytes(static_cast<size_t>(end - start), '\0');
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), start);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

// A file that does not end in '\n' ends in a line an interrupted write cut short: the fragment
// is kept aside and cut off, so the next line starts on a line of its own. Returns the file's
// size afterwards, or -1 with `error`.
off_t RepairTornEnd(int fd, const fs::path& file, off_t size, std::string& error) {
    char last = '\n';
    if (size == 0) return size;
    if (::pread(fd, &last, 1, size - 1) != 1) {
        error = ErrnoText();
        return -1;
    }
    if (last == '\n') return size;
    const off_t end = EndOfLastLine(fd, size);
    if (end < 0) {
        error = ErrnoText();
        return -1;
    }
    const fs::path kept = Storage::KeepDamagedPart(file, ReadRange(fd, end, size));
    if (kept.empty()) {
        error = "it ends in a line cut short that cannot be kept aside";
        return -1;
    }
    if (::ftruncate(fd, end) != 0) {
        error = ErrnoText();
        return -1;
    }
    Log::Warning(file.string() + " ended in a line cut short (" + std::to_string(size - end) +
                 " bytes, from an interrupted write); kept it as " + kept.string() +
                 " and went on after the last whole line");
    return end;
}

// Writes all of `bytes` at the end; on any failure takes back what reached the file.
std::string WriteWhole(int fd, std::string_view bytes, off_t size) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string reason = ErrnoText();
            if (written > 0 && ::ftruncate(fd, size) != 0) {
                return reason + "; and a part of a line is left: " + ErrnoText();
            }
            return reason;
        }
        written += static_cast<size_t>(n);
    }
    return "";
}

// The descriptor kept open for `file`, while its path still names the very file it was opened on
// (not a link, not a file put in its place, not gone); -1 otherwise, with the old one closed. The
// open file keeps its inode number from being reused, so the number tells the file exactly.
int KeptOpen(const fs::path& file) {
    const auto found = OpenFiles().find(std::string_view(file.native()));
    if (found == OpenFiles().end() || found->second.fd < 0) return -1;
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && info.st_dev == found->second.device &&
        info.st_ino == found->second.inode) {
        return found->second.fd;
    }
    ::close(found->second.fd);
    found->second.fd = -1;
    return -1;
}

void KeepOpen(const fs::path& file, int fd, const struct stat& info) {
    OpenFiles()[file.native()] = {fd, info.st_dev, info.st_ino};
}

// Appends at the end of the open file, after setting aside a line cut short there; empty on
// success, else why not.
std::string AppendTo(int fd, const fs::path& file, std::string_view lines, struct stat& info) {
    std::string reason;
    if (::fstat(fd, &info) != 0) {
        reason = ErrnoText();
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (const off_t size = RepairTornEnd(fd, file, info.st_size, reason); size >= 0) {
        reason = WriteWhole(fd, lines, size);
    }
    return reason;
}

}  // namespace

bool LineFile::Append(const fs::path& file, std::string_view lines, std::string* error) {
    std::string reason;
    int fd = KeptOpen(file);
    if (fd < 0) fd = OpenForAppend(file, reason);
    if (fd >= 0) {
        struct stat info {};
        reason = AppendTo(fd, file, lines, info);
        // Kept open for the next append; a failure closes it, so the next one starts afresh.
        if (reason.empty()) {
            KeepOpen(file, fd, info);
        } else {
            if (const auto found = OpenFiles().find(std::string_view(file.native()));
                found != OpenFiles().end()) {
                found->second.fd = -1;
            }
            ::close(fd);
        }
    }
    if (error) *error = reason;
    return reason.empty();
}

void LineFile::Reserve(const fs::path& file) {
    OpenFiles().try_emplace(file.native());
}

void LineFile::CloseAll() {
    for (const auto& [path, open] : OpenFiles()) {
        if (open.fd >= 0) ::close(open.fd);
    }
    OpenFiles().clear();
}

}  // namespace engine
