// The balance run of the program (--balance N): every level of the range played N times by the
// built-in player with merges and N times without, then one campaign through the levels, spread
// over this machine's processors; the figures are written to balance/report.md and
// balance/chart.svg in the folder the program runs from. Desktop only.
#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

class Balance {
  public:
    // Frames one game may take (ten minutes at 1/30 s) unless --frames sets it.
    static constexpr int64_t DefaultFrameCap = 18000;
    static constexpr const char* FolderName = "balance";

    // Runs it on the loaded content; the exit status (1 for a fault, logged as an error).
    static int Run(engine::Engine& engine, const Options& options);
};

}  // namespace app
