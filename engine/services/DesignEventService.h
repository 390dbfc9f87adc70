// Stand-in for the design-event analytics service: once initialised, every design event (an id
// and its fields) becomes a line of <data>/analytics/design_events.jsonl.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/services/EventParameters.h"

namespace engine {

class DesignEventService {
  public:
    static constexpr const char* FileName = "design_events.jsonl";

    // Starts the service; later calls do nothing.
    static void Initialize();
    static bool isInitialized();
    // Records one design event with exactly these fields; before Initialize it is dropped with a
    // warning, in an editor run silently.
    static void AddDesignEvent(std::string_view eventId, const EventParameters& fields);

    static std::filesystem::path FilePath();
    // Forgets the initialisation, as a new process would; for tests.
    static void ResetForTest();
};

}  // namespace engine
