// The private data folder and whole-file text storage in it. Writes are atomic: the text goes to
// a temporary file beside the target, is flushed to disk and renamed over the old file, so an
// interrupted write leaves the old file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
  public:
    // Sets the private data folder; an empty path restores the default, SDL's per-user folder.
    static void SetDataFolder(std::filesystem::path folder);
    // The private data folder, without a trailing separator.
    static std::filesystem::path DataFolder();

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
    // Replaces the file's content atomically, creating missing parent folders. On failure logs an
    // error naming the file, leaves the old file as it was and returns false.
    static bool WriteTextAtomic(const std::filesystem::path& file, std::string_view text);
    // Renames a damaged file to NAME.bad, or NAME.bad.1, NAME.bad.2, ... whichever is free, so an
    // earlier copy is never overwritten. Returns the new path, or an empty one (logged) on failure.
    static std::filesystem::path KeepDamaged(const std::filesystem::path& file);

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
