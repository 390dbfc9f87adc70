#include "engine/storage/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KnownFolders.h"
#include "engine/storage/LineFile.h"
#include "engine/storage/WrittenFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int MaxDamagedCopies = 1000;
// A write's temporary file: the target's name, six random characters, then this suffix.
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr size_t TemporaryRandomLength = 6;

fs::path& DataFolderSetting() {
    static fs::path folder;
    return folder;
}

uint64_t& DataFolderSettingCount() {
    static uint64_t count = 0;
    return count;
}

// Files whose latest write failed, in the order they first failed.
std::vector<fs::path>& UnsavedFiles() {
    static std::vector<fs::path> files;
    return files;
}

// The files of an in-memory run, by path; none when files go to disk.
std::optional<std::map<fs::path, std::string>>& MemoryFiles() {
    static std::optional<std::map<fs::path, std::string>> files;
    return files;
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
void SyncFolder(const std::string& folder) {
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

fs::path DamagedCopyName(const fs::path& file, int n) {
    fs::path name = file;
    name += n == 0 ? std::string(".bad") : ".bad." + std::to_string(n);
    return name;
}

// With every copy's name taken: drops the oldest copy (NAME.bad) and moves each later one up a
// name, so that NAME.bad.999 is free for the newest. Empty (with `error`) when that fails.
fs::path RotateDamagedCopies(const fs::path& file, std::string& error) {
    std::error_code code;
    fs::remove_all(DamagedCopyName(file, 0), code);
    for (int n = 1; n < MaxDamagedCopies && !code; ++n) {
        fs::rename(DamagedCopyName(file, n), DamagedCopyName(file, n - 1), code);
    }
    if (code) {
        error = code.message();
        return {};
    }
    Log::Warning("every name for a damaged copy of " + file.string() +
                 " was taken; dropped the oldest kept copy " + DamagedCopyName(file, 0).string());
    return DamagedCopyName(file, MaxDamagedCopies - 1);
}

// The first free name for a damaged copy of `file`; empty with `error` when none can be had.
fs::path FreeDamagedCopyName(const fs::path& file, std::string& error) {
    for (int n = 0; n < MaxDamagedCopies; ++n) {
        const fs::path candidate = DamagedCopyName(file, n);
        std::string lookError;
        const Storage::Presence presence = Storage::Look(candidate, &lookError);
        if (presence == Storage::Presence::Missing) return candidate;
        if (presence == Storage::Presence::Unknown) {
            error = lookError;
            return {};
        }
    }
    return RotateDamagedCopies(file, error);
}

// The buffer of the temporary files' names, kept from write to write so that a save made again and
// again does not allocate one each time.
std::string& TemporaryName() {
    thread_local std::string name;
    return name;
}

// A new temporary file beside `file`, opened for writing, its name in `temp`; -1 with `error` on
// failure.
int CreateTemporary(const fs::path& file, std::string& temp, std::string& error) {
    temp.reserve(file.native().size() + 1 + TemporaryRandomLength + TemporarySuffix.size());
    temp = file.native();
    temp += '.';
    temp.append(TemporaryRandomLength, 'X');
    temp += TemporarySuffix;
    const int fd = ::mkostemps(temp.data(), static_cast<int>(TemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText();
        temp.clear();
    }
    return fd;
}

bool IsLeftoverTemporary(const std::string& name) {
    if (!name.ends_with(TemporarySuffix)) return false;
    const size_t randomEnd = name.size() - TemporarySuffix.size();
    return randomEnd > TemporaryRandomLength + 1 &&
           name[randomEnd - TemporaryRandomLength - 1] == '.';
}

// The atomic replacement in the file's folder, made first when it is not known to exist.
bool WriteInFolder(const fs::path& file, std::string_view bytes, std::string& reason) {
    const std::string_view folder = KnownFolders::FolderOf(file.native());
    if (!KnownFolders::Ensure(folder, reason)) return false;
    if (Storage::ReplaceFile(file, bytes, 0600, &reason)) return true;
    // A folder taken to exist may have been removed since: made again, the write goes through as
    // it would have if the folder had been looked up first.
    if (!KnownFolders::MakeAgainIfGone(folder)) return false;
    reason.clear();
    return Storage::ReplaceFile(file, bytes, 0600, &reason);
}

}  // namespace

void Storage::SetDataFolder(fs::path folder) {
    DataFolderSetting() = std::move(folder);
    ++DataFolderSettingCount();
    UnsavedFiles().clear();
    WrittenFiles::ForgetAll();
    KnownFolders::ForgetAll();
    LineFile::CloseAll();
}

const fs::path& Storage::DataFolder() {
    fs::path& folder = DataFolderSetting();
    if (folder.empty()) folder = DefaultDataFolder();
    return folder;
}

uint64_t Storage::DataFolderSettings() {
    return DataFolderSettingCount();
}

std::optional<std::string> Storage::ReadText(const fs::path& file) {
    std::string error;
    std::optional<std::string> text = ReadFile(file, &error);
    if (!error.empty()) Log::Error("cannot read " + file.string() + ": " + error);
    return text;
}

std::optional<std::string> Storage::ReadFile(const fs::path& file, std::string* error) {
    if (auto& memory = MemoryFiles()) {
        const auto found = memory->find(file);
        if (found == memory->end()) return std::nullopt;
        return found->second;
    }
    std::string reason;
    std::optional<std::string> text = ReadRegularFile(file, reason);
    if (error) *error = std::move(reason);
    return text;
}

Storage::Presence Storage::Look(const fs::path& file, std::string* error) {
    if (const auto& memory = MemoryFiles()) {
        return memory->count(file) ? Presence::Present : Presence::Missing;
    }
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0) return Presence::Present;
    if (errno == ENOENT) return Presence::Missing;
    if (error) *error = ErrnoText();
    return Presence::Unknown;
}

bool Storage::Holds(const fs::path& file, std::string_view bytes) {
    if (const auto& memory = MemoryFiles()) {
        const auto found = memory->find(file);
        return found != memory->end() && found->second == bytes;
    }
    return WrittenFiles::Holds(file, bytes);
}

bool Storage::WriteTextAtomic(const fs::path& file, std::string_view bytes) {
    if (Holds(file, bytes)) {
        NoteWrite(file, true);
        return true;
    }
    if (auto& memory = MemoryFiles()) {
        (*memory)[file].assign(bytes);
        NoteWrite(file, true);
        return true;
    }
    std::string reason;
    const bool isWritten = WriteInFolder(file, bytes, reason);
    if (isWritten) WrittenFiles::Remember(file, bytes);
    if (!isWritten) Log::Error("cannot write " + file.string() + ": " + reason);
    NoteWrite(file, isWritten);
    return isWritten;
}

bool Storage::ReplaceFile(const fs::path& file, std::string_view bytes, mode_t mode,
                          std::string* error) {
    WrittenFiles::Forget(file);
    const WriteFault fault = std::exchange(PendingFault(), WriteFault{});
    std::string& temp = TemporaryName();
    std::string reason;
    const int fd = CreateTemporary(file, temp, reason);
    if (fd >= 0) {
        reason = WriteAll(fd, bytes, fault);
        if (reason.empty() && ::fchmod(fd, mode) != 0) reason = ErrnoText();
        if (reason.empty() && ::fsync(fd) != 0) reason = ErrnoText();
        if (::close(fd) != 0 && reason.empty()) reason = ErrnoText();
    }
    if (reason.empty() && fault.point == WriteFault::Point::BeforeRename) {
        reason = "stopped before rename (test fault)";
    }
    if (reason.empty() && ::rename(temp.c_str(), file.c_str()) != 0) reason = ErrnoText();
    if (!reason.empty()) {
        if (!temp.empty()) ::unlink(temp.c_str());
        if (error) *error = reason;
        return false;
    }
    // The temporary file's name begins with the folder's, so it becomes that name.
    temp.resize(KnownFolders::FolderOf(file.native()).size());
    SyncFolder(temp);
    return true;
}

void Storage::RemoveLeftoverTemporaries(const fs::path& folder) {
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored) &&
            IsLeftoverTemporary(entry.path().filename().string())) {
            fs::remove(entry.path(), ignored);
        }
    }
}

fs::path Storage::KeepDamaged(const fs::path& file) {
    WrittenFiles::Forget(file);
    std::string reason;
    fs::path kept = FreeDamagedCopyName(file, reason);
    if (auto& memory = MemoryFiles(); memory && !kept.empty()) {
        auto entry = memory->extract(file);
        if (!entry) return {};
        entry.key() = kept;
        memory->insert(std::move(entry));
        return kept;
    }
    if (!kept.empty() && ::rename(file.c_str(), kept.c_str()) != 0) reason = ErrnoText();
    if (reason.empty()) return kept;
    Log::Error("cannot keep damaged file " + file.string() + ": " + reason);
    return {};
}

fs::path Storage::KeepDamagedPart(const fs::path& file, std::string_view bytes) {
    std::string reason;
    fs::path kept = FreeDamagedCopyName(file, reason);
    if (!kept.empty()) {
        const int fd =
            ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        reason = fd < 0 ? ErrnoText() : WriteAll(fd, bytes, {});
        if (fd >= 0 && ::close(fd) != 0 && reason.empty()) reason = ErrnoText();
        if (fd >= 0 && !reason.empty()) ::unlink(kept.c_str());
    }
    if (reason.empty()) return kept;
    Log::Error("cannot keep the damaged part of " + file.string() + ": " + reason);
    return {};
}

void Storage::NoteWrite(const fs::path& file, bool isWritten) {
    std::vector<fs::path>& unsaved = UnsavedFiles();
    const auto found = std::find(unsaved.begin(), unsaved.end(), file);
    if (isWritten && found != unsaved.end()) unsaved.erase(found);
    if (!isWritten && found == unsaved.end()) unsaved.push_back(file);
}

std::vector<fs::path> Storage::FilesNotSaved() {
    return UnsavedFiles();
}

void Storage::KeepInMemory(bool isInMemory) {
    WrittenFiles::ForgetAll();
    KnownFolders::ForgetAll();
    MemoryFiles().reset();
    if (isInMemory) MemoryFiles().emplace();
}

void Storage::InjectWriteFaultForTest(WriteFault fault) {
    PendingFault() = fault;
}

}  // namespace engine
