#include "game/data/SaveFile.h"

#include <system_error>

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

SaveFile::Result SaveFile::ReadDocument(const fs::path& file, nlohmann::ordered_json& out) {
    std::error_code error;
    if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return Result::Missing;
    std::string readError;
    const std::optional<std::string> text = engine::Storage::ReadFile(file, &readError);
    if (!text) {
        KeepAside(file, "cannot be read" + (readError.empty() ? "" : ": " + readError));
        return Result::Damaged;
    }
    std::string parseError;
    std::optional<nlohmann::ordered_json> json = engine::ParseJson(*text, &parseError);
    if (!json) {
        KeepAside(file, "not JSON: " + parseError);
        return Result::Damaged;
    }
    out = std::move(*json);
    return Result::Loaded;
}

void SaveFile::KeepAside(const fs::path& file, const std::string& fault) {
    const fs::path kept = engine::Storage::KeepDamaged(file);
    const std::string where =
        kept.empty() ? "it could not be moved aside" : "kept as " + kept.string();
    engine::Log::Warning("save file " + file.string() + " is damaged (" + fault + "); " + where +
                         "; going on as with no file");
}

std::string SaveFile::Join(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) {
        if (!text.empty()) text += "; ";
        text += fault;
    }
    return text.empty() ? "unreadable values" : text;
}

}  // namespace game
