// The program's command-line options and their parser. A bad option is a usage error (exit 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool isHeadless = false;
    std::string dataDir;     // empty: the platform's per-user folder
    std::string contentDir;  // empty: the content beside the program
    uint32_t seed = 0;
    bool hasSeed = false;
    float dt = 1.0f / 30.0f;  // fixed frame time of headless runs
    int64_t frames = -1;      // -1: no frame limit
    int64_t levels = -1;      // quit once this many levels have ended (won or lost); -1: no limit
    std::string until;        // event ids or "scene:NAME", separated by commas
    std::string scene;        // first scene; empty: the start-up scene
    std::string script;       // scripted input file; empty: none
    bool isAutoplay = false;  // the built-in player plays
    bool isNoMerge = false;   // --no-merge: the built-in player buys and plays, never merges
    // --balance: the seeds each level is played with, with and without merges; 0: no such run.
    int balanceRuns = 0;
    // --balance --levels A-B: the first and last level measured; 0: every level.
    int firstLevel = 0;
    int lastLevel = 0;
    std::string screenshot;  // PNG of the last frame; empty: none
    int width = 0;           // --size: screen (headless) or window size in pixels; 0: default
    int height = 0;
    bool isCheckContent = false;
    // Opens the audio device even headless; the frames then keep step with its clock.
    bool isAudio = false;
    bool isHelp = false;

    // The ids of --until, in their order; empty without it.
    std::vector<std::string> UntilIds() const;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
