// The pickfall program: sets up the engine and the game from the options, then runs the frames.
#pragma once

#include <string>
#include <vector>

namespace app {

// Runs the program with the given arguments (without the program name); returns the exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& programPath);

}  // namespace app
