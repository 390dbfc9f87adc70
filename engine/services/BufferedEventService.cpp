#include "engine/services/BufferedEventService.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/services/ServiceFiles.h"

namespace engine {

namespace {

// The file appended to, its path kept while the data folder stays.
DataFile& File() {
    static DataFile file = ServiceFiles::DataFileOf(BufferedEventService::FileName);
    return file;
}
// The buffered events as the text of their lines, made when each was reported, and their count.
struct Buffered {
    std::string lines;
    size_t count = 0;
};

Buffered& Buffer() {
    static Buffered buffer;
    return buffer;
}
}  // namespace

void BufferedEventService::Initialize() {
    if (ServiceFiles::IsSilent()) return;
    ServiceFiles::ReadyToAppend(File());
    Buffer().lines.reserve(MaxBufferedEvents * LineRoom);
}

void BufferedEventService::ReportEvent(std::string_view eventName,
                                       const EventParameters& parameters) {
    if (ServiceFiles::IsSilent()) return;
    ServiceFiles::AppendLine(Clock::UtcNow(), eventName, parameters, Buffer().lines);
    if (++Buffer().count >= MaxBufferedEvents) SendEventsBuffer();
}

void BufferedEventService::SendEventsBuffer() {
    if (Buffer().count == 0) return;
    if (!ServiceFiles::Append(File().Path(), Buffer().lines)) return;
    Buffer().lines.clear();  // keeps its buffer for the next events
    Buffer().count = 0;
}

void BufferedEventService::OnApplicationQuit() {
    SendEventsBuffer();
}

size_t BufferedEventService::BufferedCount() {
    return Buffer().count;
}

std::filesystem::path BufferedEventService::FilePath() {
    return ServiceFiles::PathOf(FileName);
}

void BufferedEventService::ResetForTest() {
    Buffer().lines.clear();
    Buffer().count = 0;
}

}  // namespace engine
