// A TrueType font of the content (content/fonts/NAME.ttf): its bytes, read and checked at load,
// for the renderer to bake atlases from. content/fonts/fonts.json names the font of each text
// style: {"regular": NAME, "bold": NAME}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The text styles that content/fonts/fonts.json names fonts for.
struct FontStyles {
    static constexpr const char* Regular = "regular";
    static constexpr const char* Bold = "bold";
};

struct FontFile {
    std::string name;            // the file's stem, by which fonts.json names it
    std::string file;            // as shown in messages: "content/fonts/DejaVuSans.ttf"
    std::vector<uint8_t> bytes;  // the whole font file
};

}  // namespace engine
