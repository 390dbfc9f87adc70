// The content loader and the game's content check on any bytes: the input is laid out as a
// record file, a template, a scene, a sprite and the fonts' style list at once (each reader sees
// it in its own place, so real content files of any kind make good seeds), and the load gives
// faults, never a crash. The content's bounds on objects and sprite sizes keep each run short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "fuzz/FuzzSession.h"
#include "game/core/ContentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzSession& session = fuzz::FuzzSession::Get();
    static const std::string Project = R"({"layers": ["Default", "CellTool"]})";
    static const bool isLaidOut = [&] {
        session.Lay("content/project.json", reinterpret_cast<const uint8_t*>(Project.data()),
                    Project.size());
        return true;
    }();
    (void)isLaidOut;
    for (const char* place : {"config/a.json", "templates/a.json", "scenes/a.json",
                              "sprites/a.json", "fonts/fonts.json"}) {
        session.Lay(std::string("content/") + place, data, size);
    }
    engine::ContentDatabase content;
    const bool isLoaded = content.Load(session.folder() / "content", session.engine().types());
    if (!isLoaded && content.Errors().empty()) fuzz::Finding("a failed load without a fault");
    std::vector<std::string> faults;
    game::ContentCheck::Run(content, faults);
    return 0;
}
