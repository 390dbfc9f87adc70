#include "engine/storage/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int MaxDamagedCopies = 1000;

fs::path& DataFolderSetting() {
    static fs::path folder;
    return folder;
}

Storage::WriteFault& PendingFault() {
    static Storage::WriteFault fault;
    return fault;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string TooLarge() {
    return "larger than " + std::to_string(Storage::MaxReadBytes >> 20) + " MiB";
}

fs::path DefaultDataFolder() {
    char* prefPath = SDL_GetPrefPath("pickfall", "pickfall");
    if (!prefPath) {
        Log::Error(std::string("no per-user data folder (") + SDL_GetError() +
                   "); using the current folder");
        return ".";
    }
    std::string folder = prefPath;
    SDL_free(prefPath);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Writes the whole text, retrying short writes; returns an error text, empty on success.
std::string WriteAll(int fd, std::string_view text, const Storage::WriteFault& fault) {
    const bool isCut = fault.point == Storage::WriteFault::Point::AfterBytes;
    const size_t limit = isCut ? std::min(fault.bytes, text.size()) : text.size();
    size_t written = 0;
    while (written < limit) {
        ssize_t n = ::write(fd, text.data() + written, limit - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoText();
        written += static_cast<size_t>(n);
    }
    return isCut ? "write interrupted (test fault)" : "";
}

// Makes the rename itself durable; a failure here loses nothing already written, so it is quiet.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Why a file of this kind is not read; empty for a regular file.
std::string RefusedKind(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
    return "is a device or socket, not a regular file";
}

// Reads the whole regular file; `reason` stays empty for a missing one. Opened without blocking,
// so a named pipe in the file's place is seen and refused instead of waiting for a writer.
std::optional<std::string> ReadRegularFile(const fs::path& file, std::string& reason) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) reason = ErrnoText();
        return std::nullopt;
    }
    struct stat info {};
    reason = ::fstat(fd, &info) == 0 ? RefusedKind(info.st_mode) : ErrnoText();
    if (reason.empty() && static_cast<uint64_t>(info.st_size) > Storage::MaxReadBytes) {
        reason = TooLarge();
    }
    std::string text;
    char chunk[16384];
    while (reason.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = ErrnoText();
        if (n <= 0) break;
        // A file that grows while it is read is still held to the limit.
        if (text.size() + static_cast<size_t>(n) > Storage::MaxReadBytes) reason = TooLarge();
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!reason.empty()) return std::nullopt;
    return text;
}

bool FailWrite(const fs::path& file, const fs::path& temp, const std::string& reason) {
    if (!temp.empty()) ::unlink(temp.c_str());
    Log::Error("cannot write " + file.string() + ": " + reason);
    return false;
}

}  // namespace

void Storage::SetDataFolder(fs::path folder) {
    DataFolderSetting() = std::move(folder);
}

fs::path Storage::DataFolder() {
    fs::path& folder = DataFolderSetting();
    if (folder.empty()) folder = DefaultDataFolder();
    return folder;
}

std::optional<std::string> Storage::ReadText(const fs::path& file) {
    std::string error;
    std::optional<std::string> text = ReadFile(file, &error);
    if (!error.empty()) Log::Error("cannot read " + file.string() + ": " + error);
    return text;
}

std::optional<std::string> Storage::ReadFile(const fs::path& file, std::string* error) {
    std::string reason;
    std::optional<std::string> text = ReadRegularFile(file, reason);
    if (error) *error = std::move(reason);
    return text;
}

bool Storage::WriteTextAtomic(const fs::path& file, std::string_view text) {
    const WriteFault fault = std::exchange(PendingFault(), WriteFault{});
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) return FailWrite(file, {}, error.message());

    fs::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return FailWrite(file, {}, ErrnoText());
    std::string reason = WriteAll(fd, text, fault);
    if (reason.empty() && ::fsync(fd) != 0) reason = ErrnoText();
    if (::close(fd) != 0 && reason.empty()) reason = ErrnoText();
    if (reason.empty() && fault.point == WriteFault::Point::BeforeRename) {
        reason = "stopped before rename (test fault)";
    }
    if (reason.empty() && ::rename(temp.c_str(), file.c_str()) != 0) reason = ErrnoText();
    if (!reason.empty()) return FailWrite(file, temp, reason);
    SyncFolder(file.parent_path());
    return true;
}

fs::path Storage::KeepDamaged(const fs::path& file) {
    for (int n = 0; n < MaxDamagedCopies; ++n) {
        fs::path candidate = file;
        candidate += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
        std::error_code error;
        if (fs::symlink_status(candidate, error).type() != fs::file_type::not_found) continue;
        fs::rename(file, candidate, error);
        if (error) {
            Log::Error("cannot keep damaged file " + file.string() + ": " + error.message());
            return {};
        }
        return candidate;
    }
    Log::Error("cannot keep damaged file " + file.string() + ": too many earlier copies");
    return {};
}

void Storage::InjectWriteFaultForTest(WriteFault fault) {
    PendingFault() = fault;
}

}  // namespace engine
