/*
 * Loads a save file as JSON in three steps, looking, reading and parsing, each with its own way
 * out. A file that is there but fails to be read or parsed goes through KeepAside, while a missing
 * one returns without a warning. `out` is written only on Loaded. The template Read calls
 * ReadDocument first, then uses Join and KeepAside itself when the parsed values do not fit the
 * record.
 */
#include "game/data/SaveFile.h"

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

SaveFile::Result SaveFile::ReadDocument(const fs::path& file, nlohmann::ordered_json& out) {
    std::string lookError;
    const engine::Storage::Presence presence = engine::Storage::Look(file, &lookError);
    if (presence == engine::Storage::Presence::Missing) return Result::Missing;
    if (presence == engine::Storage::Presence::Unknown) {
        // Nothing is known to be there, so nothing is kept aside; saves to this path fail alike.
        engine::Log::Warning("save file " + file.string() + " cannot be looked for (" + lookError +
                             "); going on as with no file");
        return Result::Unreachable;
    }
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
    // The move comes before the warning because the message tells where the file went; an empty
    // path means it was not moved.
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
    // A conversion can fail without naming a fault, and the warning still needs a reason to print.
    return text.empty() ? "unreadable values" : text;
}

}  // namespace game
