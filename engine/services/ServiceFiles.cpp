/*
 * Turns events into JSON lines and appends them to files in the analytics folder. Services ask
 * IsSilent first, build text with AppendLine, then pass it to Append, which makes the folder,
 * writes and reports the outcome to Storage. AppendLine touches no file, so several lines can be
 * gathered for one write.
 */
#include "engine/services/ServiceFiles.h"

#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonWriter.h"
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

}  // namespace

fs::path ServiceFiles::PathOf(std::string_view fileName) {
    return Storage::DataFolder() / FolderName / fs::path(fileName);
}

DataFile ServiceFiles::DataFileOf(std::string_view fileName) {
    // The path is relative, without the data folder, so it isn't tied to the folder set at this
    // moment as PathOf's result is.
    return DataFile((fs::path(FolderName) / fs::path(fileName)).native());
}

bool ServiceFiles::IsSilent() {
    const Engine* engine = Engine::TryGet();
    // The null check comes first because without an engine there is no config to read.
    return !engine || engine->config().isEditorRun;
}

void ServiceFiles::AppendLine(DateTime time, std::string_view event, const EventParameters& params,
                              std::string& out) {
    DateTime::RoundTripBuffer timeText;
    JsonWriter writer(out);
    writer.BeginObject().Key("time").String(time.FormatRoundTrip(timeText));
    writer.Key("event").String(event).Key("params");
    params.Write(writer);
    writer.EndObject();
    out += '\n';
}

bool ServiceFiles::Append(const fs::path& file, std::string_view lines) {
    // Empty text counts as success and creates no folder.
    if (lines.empty()) return true;
    const std::string_view folder = KnownFolders::FolderOf(file.native());
    if (!MakeFolder(folder)) {
        // A folder that can't be made is noted as a failed write of the file.
        Storage::NoteWrite(file, false);
        return false;
    }
    std::string error;
    bool isWritten = LineFile::Append(file, lines, &error);
    // A folder removed since it was made is made again, and the lines go there.
    if (!isWritten && KnownFolders::MakeAgainIfGone(folder)) {
        isWritten = LineFile::Append(file, lines, &error);
    }
    if (!isWritten) Log::Error("cannot append to " + file.string() + ": " + error);
    // Noted once, after the retry, so a write that succeeds the second time counts as a success.
    Storage::NoteWrite(file, isWritten);
    return isWritten;
}

void ServiceFiles::ReadyToAppend(DataFile& file) {
    LineFile::Reserve(file.Path());
}

bool ServiceFiles::EnsureFolder() {
    return MakeFolder((Storage::DataFolder() / FolderName).native());
}

}  // namespace engine
