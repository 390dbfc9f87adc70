// Append-only text files of whole lines, such as the analytics stand-ins' JSON Lines: an append
// reaches the file whole or not at all, a line an earlier run left cut short is set aside before
// the next append, and a link planted in the file's place is never followed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class LineFile {
  public:
    // Appends `lines` (whole lines, each ending in '\n') with one write, creating the file. A
    // final-component link is moved aside (logged) and a fresh file started instead. On failure
    // the file is left as it was and `error` says why.
    static bool Append(const std::filesystem::path& file, std::string_view lines,
                       std::string* error);
    // Makes the room for keeping `file` open between appends, without opening or creating it, so
    // that its first append allocates nothing for that. Forgotten, like the files kept open, with
    // CloseAll.
    static void Reserve(const std::filesystem::path& file);
    // Closes the files kept open between appends. Each is kept only while its path still names
    // it: a file removed, replaced or swapped for a link since is opened afresh as above.
    static void CloseAll();
};

}  // namespace engine
