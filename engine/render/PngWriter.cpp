#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

namespace engine {

bool PngWriter::Write(const std::filesystem::path& path, const PixelImage& image,
                      std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        if (error) *error = "no pixels to write to " + path.string();
        return false;
    }
    // The rows are already top first; stb's flip flag is for raw glReadPixels data only.
    stbi_flip_vertically_on_write(0);
    const int isWritten = stbi_write_png(path.c_str(), image.width, image.height, 4,
                                         image.rgba.data(), image.width * 4);
    if (!isWritten && error) *error = "cannot write " + path.string();
    return isWritten != 0;
}

}  // namespace engine
