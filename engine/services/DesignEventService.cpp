#include "engine/services/DesignEventService.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceFiles.h"

namespace engine {

namespace {

// The file appended to, its path kept while the data folder stays.
DataFile& File() {
    static DataFile file = ServiceFiles::DataFileOf(DesignEventService::FileName);
    return file;
}
bool isStarted = false;
}  // namespace

void DesignEventService::Initialize() {
    isStarted = true;
}

bool DesignEventService::isInitialized() {
    return isStarted;
}

void DesignEventService::AddDesignEvent(std::string_view eventId, const EventParameters& fields) {
    if (ServiceFiles::IsSilent()) return;
    if (!isStarted) {
        Log::Warning("design event " + std::string(eventId) +
                     " dropped: the design-event service is not initialised");
        return;
    }
    // The line's text, in a buffer kept from event to event.
    static std::string line;
    line.clear();
    ServiceFiles::AppendLine(Clock::UtcNow(), eventId, fields, line);
    ServiceFiles::Append(File().Path(), line);
}

std::filesystem::path DesignEventService::FilePath() {
    return ServiceFiles::PathOf(FileName);
}

void DesignEventService::ResetForTest() {
    isStarted = false;
}

}  // namespace engine
