// A save file's record as it was last written, with the text written, so that saving an equal
// record again, while the file still holds that text, neither serialises nor writes anything.
// The record to save is filled into Draft(), whose storage is kept from save to save. Made for
// the save records, SavePlayerData and SaveHighScoresData.
#pragma once

#include <string>
#include <string_view>

#include "engine/storage/DataFile.h"

namespace game {

template <class R>
class SavedRecord {
  public:
    // For the file of this name in the data folder.
    explicit SavedRecord(std::string_view fileName) : file(fileName) {}

    // The record the next Write saves.
    R& Draft() { return draft; }

    // Writes Draft() to the file; false (logged) on failure. A draft equal to the
    // record last written is not written again while the file holds that write's text: a change
    // of data folder, or of the file behind the game's back, ends that, as Storage forgets it.
    bool Write();

  private:
    R draft;
    R written;
    engine::DataFile file;
    std::string text;  // what `written` was written as
    bool isWritten = false;
};

}  // namespace game
