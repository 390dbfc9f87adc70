#include "game/data/SavedRecord.h"

#include "engine/storage/Storage.h"
#include "game/data/SaveFile.h"
#include "game/data/SaveHighScoresData.h"
#include "game/data/SavePlayerData.h"

namespace game {

namespace {

// The record written, copied with the room of the draft's list, so that the copy's storage grows
// only as seldom as the draft's does, and not by one item each time the list does.
void KeepCopy(const SavePlayerData& draft, SavePlayerData& written) {
    written.ShowTools.reserve(draft.ShowTools.capacity());
    written = draft;
}

void KeepCopy(const SaveHighScoresData& draft, SaveHighScoresData& written) {
    written.items.reserve(draft.items.capacity());
    written = draft;
}

}  // namespace

// Equal records give equal text: the text is made from the fields alone, and the floats that
// compare equal while differing (0 and -0) are both written as 0.
template <class R>
bool SavedRecord<R>::Write() {
    const std::filesystem::path& path = file.Path();
    if (isWritten && draft == written && engine::Storage::Holds(path, text)) {
        engine::Storage::NoteWrite(path, true);
        return true;
    }
    isWritten = false;
    SaveFile::Serialise(draft, text);
    if (!engine::Storage::WriteTextAtomic(path, text)) return false;
    KeepCopy(draft, written);
    isWritten = true;
    return true;
}

template class SavedRecord<SavePlayerData>;
template class SavedRecord<SaveHighScoresData>;

}  // namespace game
