// The preference store on any bytes: it loads without a crash, and whatever it then holds is
// saved and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzSession& session = fuzz::FuzzSession::Get();
    session.Clear();
    session.Lay("prefs.json", data, size);

    engine::Prefs prefs;
    prefs.Load();
    if (!prefs.Save()) fuzz::Finding("cannot save the preferences");
    const std::string first = engine::Storage::ReadText(engine::Prefs::FilePath()).value_or("");
    engine::Prefs again;
    again.Load();
    if (!again.Save()) fuzz::Finding("cannot save the preferences again");
    const std::string second = engine::Storage::ReadText(engine::Prefs::FilePath()).value_or("");
    if (first != second) fuzz::Finding("saved " + first + ", read back " + second);
    return 0;
}
