// The private data folder and whole-file text storage in it. Writes are atomic: the text goes to
// a temporary file of its own beside the target, is flushed to disk and renamed over the old
// file, so an interrupted write leaves the old file whole and two writers never share a file.
// Storage also remembers which files the last write left unsaved, for the run's exit status.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Storage {
  public:
    // Sets the private data folder; an empty path restores the default, SDL's per-user folder.
    // Forgets which files were left unsaved.
    static void SetDataFolder(std::filesystem::path folder);
    // The private data folder, without a trailing separator.
    static const std::filesystem::path& DataFolder();
    // How many times the data folder has been set, so that paths made in it can be kept until it
    // changes.
    static uint64_t DataFolderSettings();

    // Reads are for regular files no larger than this: far above any save, preference or content
    // file, and a bound on what a damaged or hostile data folder can make the game allocate.
    static constexpr size_t MaxReadBytes = size_t{64} << 20;

    // The whole file; empty when it is missing (silently) or cannot be read (logged as an error).
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    // The whole file, if it is a regular file (through symbolic links) of at most MaxReadBytes.
    // Empty otherwise, with `error` (when given) saying why, or left empty for a missing file. A
    // folder, a device or a named pipe is refused without being read, so nothing blocks.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file,
                                               std::string* error);
    // Whether a file is there: Unknown when its path cannot be looked at (no permission, a link
    // loop, a name too long), with `error` saying why.
    enum class Presence { Missing, Present, Unknown };
    static Presence Look(const std::filesystem::path& file, std::string* error);

    // Replaces the file's content atomically, creating missing parent folders. On failure logs an
    // error naming the file, leaves the old file as it was and returns false. The outcome is
    // remembered for FilesNotSaved. Bytes the file is known to hold already (Holds) are not
    // written again, and count as saved.
    static bool WriteTextAtomic(const std::filesystem::path& file, std::string_view bytes);
    // Whether the file is known to hold exactly `bytes`: the last WriteTextAtomic of it in this
    // process wrote them, and the file is still the one that write left. Forgotten when a write of
    // it fails, when it is kept as damaged or replaced by ReplaceFile, and with the data folder or
    // the in-memory mode.
    static bool Holds(const std::filesystem::path& file, std::string_view bytes);
    // The atomic replacement alone, in an existing folder, with the new file's permissions
    // `mode`; no log and nothing remembered. False with `error` saying why.
    static bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode,
                            std::string* error);
    // Removes what interrupted writes left in `folder` (their temporary files). Only safe while
    // no other process writes there: the data folder's lock must be held.
    static void RemoveLeftoverTemporaries(const std::filesystem::path& folder);

    // Renames a damaged file to NAME.bad, or NAME.bad.1, NAME.bad.2, ... whichever is free, so an
    // earlier copy is never overwritten; with every name taken the oldest copy is dropped (logged)
    // to make room. Returns the new path, or an empty one (logged) on failure.
    static std::filesystem::path KeepDamaged(const std::filesystem::path& file);
    // Keeps `bytes`, a damaged part of `file`, under the next free name as KeepDamaged would.
    static std::filesystem::path KeepDamagedPart(const std::filesystem::path& file,
                                                 std::string_view bytes);

    // Remembers whether the latest write of `file` reached the disk.
    static void NoteWrite(const std::filesystem::path& file, bool isWritten);
    // The files whose latest write failed, in the order they first failed.
    static std::vector<std::filesystem::path> FilesNotSaved();

    // Keeps the whole files of this process (saves, preferences) in its memory instead of on
    // disk: ReadText, ReadFile, Look, WriteTextAtomic and KeepDamaged then use a store that lives
    // as long as the process. For runs that must leave no save behind, such as many games played
    // at once to measure them. Appended files and ReplaceFile still go to disk. Turning it on
    // starts an empty store.
    static void KeepInMemory(bool isInMemory);

    // Test seam: makes the next WriteTextAtomic fail at a chosen point, as a crash or a full disk
    // would. The engine itself never sets it.
    struct WriteFault {
        enum class Point { None, AfterBytes, BeforeRename };
        Point point = Point::None;
        size_t bytes = 0;  // for AfterBytes: how much of the text reaches the temporary file
    };
    static void InjectWriteFaultForTest(WriteFault fault);
};

}  // namespace engine
