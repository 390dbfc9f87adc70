// Stand-in for the buffered analytics service: reported events wait in its own buffer and are
// written to <data>/analytics/buffered_events.jsonl when asked, when the buffer holds
// MaxBufferedEvents, and at quit. Each line keeps the time the event was reported.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/services/EventParameters.h"

namespace engine {

class BufferedEventService {
  public:
    static constexpr const char* FileName = "buffered_events.jsonl";
    static constexpr size_t MaxBufferedEvents = 50;
    // The room readied for each buffered line: an event's line is about 230 bytes.
    static constexpr size_t LineRoom = 320;

    // Readies the first write of the file in the data folder set now, and the buffer's room for
    // MaxBufferedEvents lines, so that the events of play allocate nothing for either. Creates
    // nothing; an editor run readies nothing. Without it the same is made when first needed.
    static void Initialize();

    // Buffers one event with its parameters; a full buffer is written out at once. An editor run
    // buffers nothing.
    static void ReportEvent(std::string_view eventName, const EventParameters& parameters);
    // Writes the buffered events out in the order reported; on a failed write they stay buffered.
    static void SendEventsBuffer();
    // The service's quit hook: writes the buffer out. The app's quit notification must reach it.
    static void OnApplicationQuit();
    static size_t BufferedCount();

    static std::filesystem::path FilePath();
    // Drops the buffer unwritten, as a new process would start; for tests.
    static void ResetForTest();
};

}  // namespace engine
