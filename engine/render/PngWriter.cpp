#include "engine/render/PngWriter.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Screenshots are for the user to open and share: readable by others, as files they make are.
constexpr mode_t ScreenshotMode = 0644;

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

// Writes into something that is not a regular file (a device, a pipe) as it stands: it cannot be
// replaced, only written to. Empty on success, else why not.
std::string WriteInPlace(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    std::string reason;
    for (size_t written = 0; written < bytes.size() && reason.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = std::strerror(errno);
        written += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    return reason;
}

// Writes the bytes at `path`: a regular file (or a new one) is replaced atomically, so a failed
// write leaves the earlier file whole; a link is followed to the file it names.
std::string WriteBytes(const fs::path& path, std::string_view bytes) {
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (fs::exists(status) && !fs::is_regular_file(status)) return WriteInPlace(path, bytes);
    fs::path target =
        fs::is_symlink(fs::symlink_status(path, code)) ? fs::canonical(path, code) : path;
    if (code) target = path;
    std::string reason;
    Storage::ReplaceFile(target, bytes, ScreenshotMode, &reason);
    return reason;
}

}  // namespace

bool PngWriter::Write(const fs::path& path, int width, int height, std::span<const uint8_t> rgba,
                      std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = "no pixels to write to " + path.string();
        return false;
    }
    // The rows are already top first; stb's flip flag is for raw glReadPixels data only.
    stbi_flip_vertically_on_write(0);
    std::string png;
    std::string reason;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rgba.data(), width * 4)) {
        reason = "the image cannot be encoded";
    } else {
        reason = WriteBytes(path, png);
    }
    if (!reason.empty() && error) *error = "cannot write " + path.string() + ": " + reason;
    return reason.empty();
}

}  // namespace engine
