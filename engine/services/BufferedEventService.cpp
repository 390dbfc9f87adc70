#include "engine/services/BufferedEventService.h"

#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/ServiceFiles.h"

namespace engine {

namespace {

// The file appended to, its path kept while the data folder stays.
DataFile& File() {
    static DataFile file = ServiceFiles::DataFileOf(BufferedEventService::FileName);
    return file;
}
std::vector<nlohmann::ordered_json>& Buffer() {
    static std::vector<nlohmann::ordered_json> lines;
    return lines;
}
}  // namespace

void BufferedEventService::ReportEvent(std::string_view eventName,
                                       const nlohmann::ordered_json& parameters) {
    if (ServiceFiles::IsSilent()) return;
    Buffer().push_back(ServiceFiles::MakeLine(Clock::UtcNow(), eventName, parameters));
    if (Buffer().size() >= MaxBufferedEvents) SendEventsBuffer();
}

void BufferedEventService::SendEventsBuffer() {
    if (Buffer().empty()) return;
    if (ServiceFiles::Append(File().Path(), Buffer())) Buffer().clear();
}

void BufferedEventService::OnApplicationQuit() {
    SendEventsBuffer();
}

size_t BufferedEventService::BufferedCount() {
    return Buffer().size();
}

std::filesystem::path BufferedEventService::FilePath() {
    return ServiceFiles::PathOf(FileName);
}

void BufferedEventService::ResetForTest() {
    Buffer().clear();
}

}  // namespace engine
