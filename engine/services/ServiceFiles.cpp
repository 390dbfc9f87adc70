#include "engine/services/ServiceFiles.h"

#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/KnownFolders.h"
#include "engine/storage/LineFile.h"
#include "engine/storage/Storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FolderName = "analytics";

// Makes the folder once: later appends find it known (see KnownFolders).
bool MakeFolder(std::string_view folder) {
    std::string error;
    if (KnownFolders::Ensure(folder, error)) return true;
    Log::Error("cannot create " + std::string(folder) + ": " + error);
    return false;
}

// The lines' text, in a buffer kept from append to append.
std::string_view LinesText(std::span<const nlohmann::ordered_json> lines) {
    static std::string text;
    text.clear();
    for (const auto& line : lines) {
        AppendCompact(line, text);
        text += '\n';
    }
    return text;
}

}  // namespace

fs::path ServiceFiles::PathOf(std::string_view fileName) {
    return Storage::DataFolder() / FolderName / fs::path(fileName);
}

DataFile ServiceFiles::DataFileOf(std::string_view fileName) {
    return DataFile((fs::path(FolderName) / fs::path(fileName)).native());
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
    const std::string_view folder = KnownFolders::FolderOf(file.native());
    if (!MakeFolder(folder)) {
        Storage::NoteWrite(file, false);
        return false;
    }
    const std::string_view text = LinesText(lines);
    std::string error;
    bool isWritten = LineFile::Append(file, text, &error);
    // A folder removed since it was made is made again, and the lines go there.
    if (!isWritten && KnownFolders::MakeAgainIfGone(folder)) {
        isWritten = LineFile::Append(file, text, &error);
    }
    if (!isWritten) Log::Error("cannot append to " + file.string() + ": " + error);
    Storage::NoteWrite(file, isWritten);
    return isWritten;
}

bool ServiceFiles::EnsureFolder() {
    return MakeFolder((Storage::DataFolder() / FolderName).native());
}

}  // namespace engine
