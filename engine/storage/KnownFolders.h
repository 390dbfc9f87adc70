// Folders this process made or found in place, so that a write need not look its folder up, or
// try to make it, every time. Forgotten with the data folder; a folder removed behind the game's
// back is noticed by the write that fails in it, which forgets it and makes it again.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class KnownFolders {
  public:
    // The folder of `file` as a part of its path: everything before the last separator, without
    // trailing separators (the root stays "/"); empty for a bare name.
    static std::string_view FolderOf(std::string_view file);
    // Makes `folder` and its missing parents unless it is known to exist already. False with
    // `error` saying why when it cannot be made. An empty folder (the current one) is there.
    static bool Ensure(std::string_view folder, std::string& error);
    // After a write in `folder` failed: forgets the folder, and when it had been taken to exist
    // and is gone now, makes it again and returns true, so the write can be tried once more.
    static bool MakeAgainIfGone(std::string_view folder);
    static void ForgetAll();
};

}  // namespace engine
