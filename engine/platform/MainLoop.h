// Runs a program's frames, one step at a time. On the desktop this is a plain loop. In the browser
// the page must get control back between frames, so the browser's animation frames call the step
// instead: Run does not return there (the caller's locals stay alive, as they would during a
// loop), and when the step says stop, the finish runs and its status ends the program.
#pragma once

#include <functional>

namespace engine::MainLoop {

// True where the display's refresh calls each step (the browser): a step must not block, and
// decides itself whether the time for a frame has come.
#ifdef __EMSCRIPTEN__
inline constexpr bool IsDisplayDriven = true;
#else
inline constexpr bool IsDisplayDriven = false;
#endif

// Calls `step` until it returns false, then returns what `finish` returns.
int Run(std::function<bool()> step, std::function<int()> finish);

}  // namespace engine::MainLoop
