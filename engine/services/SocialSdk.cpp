/*
 * Keeps one process-wide flag that all the static methods share: Initialize raises it, ActivateApp
 * appends its event line to the file only while it is up, and ResetForTest lowers it.
 */
#include "engine/services/SocialSdk.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceFiles.h"

namespace engine {

namespace {
bool isReady = false;
}  // namespace

bool SocialSdk::isInitialized() {
    return isReady;
}

void SocialSdk::Initialize(std::function<void()> onComplete) {
    // An editor run sends nothing, so it has no folder to reach and always succeeds.
    if (!isReady) isReady = ServiceFiles::IsSilent() || ServiceFiles::EnsureFolder();
    // Runs after a failed attempt and on repeat calls too, so a callback has to read
    // isInitialized() to learn the outcome.
    if (onComplete) onComplete();
}

void SocialSdk::ActivateApp() {
    // Tested before the flag, so a silent run that was never initialised logs no warning.
    if (ServiceFiles::IsSilent()) return;
    if (!isReady) {
        Log::Warning("app activation dropped: the social-network SDK is not initialised");
        return;
    }
    std::string line;
    ServiceFiles::AppendLine(Clock::UtcNow(), ActivateAppEvent, EventParameters(), line);
    ServiceFiles::Append(FilePath(), line);
}

std::filesystem::path SocialSdk::FilePath() {
    return ServiceFiles::PathOf(FileName);
}

void SocialSdk::ResetForTest() {
    isReady = false;
}

}  // namespace engine
