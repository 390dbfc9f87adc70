// The scripted-input reader on any bytes: a script loads, or is refused with a message that names
// the file, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptPlayer.h"
#include "fuzz/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzSession& session = fuzz::FuzzSession::Get();
    const std::filesystem::path file = session.Lay("script.json", data, size);
    std::string error;
    const auto player = app::ScriptPlayer::Load(file, &error);
    if (!player && error.rfind(file.string() + ": ", 0) != 0) {
        fuzz::Finding("a refusal that does not name the file: " + error);
    }
    return 0;
}
