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

void DesignEventService::AddDesignEvent(std::string_view eventId,
                                        const nlohmann::ordered_json& fields) {
    if (ServiceFiles::IsSilent()) return;
    if (!isStarted) {
        Log::Warning("design event " + std::string(eventId) +
                     " dropped: the design-event service is not initialised");
        return;
    }
    const nlohmann::ordered_json line = ServiceFiles::MakeLine(Clock::UtcNow(), eventId, fields);
    ServiceFiles::Append(File().Path(), {&line, 1});
}

std::filesystem::path DesignEventService::FilePath() {
    return ServiceFiles::PathOf(FileName);
}

void DesignEventService::ResetForTest() {
    isStarted = false;
}

}  // namespace engine
