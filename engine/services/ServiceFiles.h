// Where and whether the platform service stand-ins write: each keeps a JSON Lines file under
// <data folder>/analytics/, one line per call, and stays silent in a development-editor run.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "engine/services/EventParameters.h"
#include "engine/storage/DataFile.h"

namespace engine {

class ServiceFiles {
  public:
    // <data folder>/analytics/<fileName>, in the data folder set now.
    static std::filesystem::path PathOf(std::string_view fileName);
    // The same file as a DataFile, for a service that appends to it again and again.
    static DataFile DataFileOf(std::string_view fileName);
    // True in an editor run (or with no engine): the services then send nothing.
    static bool IsSilent();
    // Adds the line {"time": ..., "event": ..., "params": {...}} to `out` as one compact JSON text
    // and '\n', the same text as the dump of that object. It is written straight from its parts,
    // with no document built for it, so a kept `out` allocates nothing once it has grown.
    static void AppendLine(DateTime time, std::string_view event, const EventParameters& params,
                           std::string& out);
    // Appends the text (whole lines, as AppendLine makes them) whole or not at all, creating the
    // folder and never following a link in the file's place; false (logged) when the file cannot
    // be written.
    static bool Append(const std::filesystem::path& file, std::string_view lines);
    // Readies the first Append to `file` before it is needed: its path in the data folder set
    // now and the room for keeping it open. Nothing is created: the folder and the file are made
    // by the first append, as without it. A data folder set later is followed as always.
    static void ReadyToAppend(DataFile& file);
    // Creates the analytics folder; false (logged) when it cannot be made.
    static bool EnsureFolder();
};

}  // namespace engine
