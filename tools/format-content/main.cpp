// format-content [--check] FILE...: lays out each JSON file as ContentFormat says, in place.
// With --check it changes nothing and names each file not in that form. Exit status 0 when
// every file is (or now is) in form, 1 when one is not or cannot be read or written, 2 for a
// wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tools/format-content/ContentFormat.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes beside the file and renames over it, so a failed write never leaves half a file.
bool WriteText(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.string() + ".format-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

// True when the file is in form afterwards (or, checking, already).
bool FormatFile(const fs::path& file, bool isCheck) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        std::cerr << file.string() << ": cannot be read\n";
        return false;
    }
    std::string formatted;
    try {
        formatted = tools::ContentFormat::Format(nlohmann::ordered_json::parse(*text));
    } catch (const nlohmann::json::exception& error) {
        std::cerr << file.string() << ": not valid JSON (" << error.what() << "); left as it is\n";
        return false;
    }
    if (formatted == *text) return true;
    if (isCheck) {
        std::cout << file.string() << ": not in form (scripts/format-content lays it out)\n";
        return false;
    }
    if (!WriteText(file, formatted)) {
        std::cerr << file.string() << ": cannot be written; left as it was\n";
        return false;
    }
    std::cout << file.string() << ": laid out\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool isCheck = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            isCheck = true;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "usage: format-content [--check] FILE...\n";
            return 2;
        } else {
            files.emplace_back(arg);
        }
    }
    bool isInForm = true;
    for (const fs::path& file : files) isInForm = FormatFile(file, isCheck) && isInForm;
    return isInForm ? 0 : 1;
}
