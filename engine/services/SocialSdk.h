// Stand-in for the social-network SDK: an initialised flag, initialisation with a completion
// callback, and the app-activation report, written to <data>/analytics/social.jsonl.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

class SocialSdk {
  public:
    static constexpr const char* FileName = "social.jsonl";
    static constexpr const char* ActivateAppEvent = "activate_app";

    static bool isInitialized();
    // Initialises the SDK and then calls `onComplete` (before returning). Initialisation fails,
    // leaving isInitialized() false, when the SDK's folder cannot be made.
    static void Initialize(std::function<void()> onComplete);
    // Reports that the app was activated; ignored (with a warning) before initialisation.
    static void ActivateApp();

    static std::filesystem::path FilePath();
    // Forgets the initialisation, as a new process would; for tests.
    static void ResetForTest();
};

}  // namespace engine
