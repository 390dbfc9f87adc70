#include "engine/services/ServiceFiles.h"

#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/LineFile.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FolderName = "analytics";

bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder, error)) return true;
    Log::Error("cannot create " + folder.string() + ": " +
               (error ? error.message() : std::string("not a folder")));
    return false;
}

}  // namespace

fs::path ServiceFiles::PathOf(std::string_view fileName) {
    return Storage::DataFolder() / FolderName / fs::path(fileName);
}

bool ServiceFiles::IsSilent() {
    const Engine* engine = Engine::TryGet();
    return !engine || engine->config().isEditorRun;
}

nlohmann::ordered_json ServiceFiles::MakeLine(DateTime time, std::string_view event,
                                              nlohmann::ordered_json params) {
    if (!params.is_object()) params = nlohmann::ordered_json::object();
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = time.ToRoundTripString();
    line["event"] = std::string(event);
    line["params"] = std::move(params);
    return line;
}

bool ServiceFiles::Append(const fs::path& file, std::span<const nlohmann::ordered_json> lines) {
    if (lines.empty()) return true;
    if (!MakeFolder(file.parent_path())) {
        Storage::NoteWrite(file, false);
        return false;
    }
    std::string text;
    for (const auto& line : lines) text += DumpCompact(line) + '\n';
    std::string error;
    const bool isWritten = LineFile::Append(file, text, &error);
    if (!isWritten) Log::Error("cannot append to " + file.string() + ": " + error);
    Storage::NoteWrite(file, isWritten);
    return isWritten;
}

bool ServiceFiles::EnsureFolder() {
    return MakeFolder(Storage::DataFolder() / FolderName);
}

}  // namespace engine
