#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace engine::MainLoop {

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()> running;
std::function<int()> finishing;

void Tick() {
    if (running()) return;
    emscripten_cancel_main_loop();
    const int status = finishing();
    emscripten_force_exit(status);
}
}  // namespace

int Run(std::function<bool()> step, std::function<int()> finish) {
    running = std::move(step);
    finishing = std::move(finish);
    // At the display's refresh; unwinds the caller without destroying its locals.
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;  // never reached
}
#else
int Run(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish();
}
#endif

}  // namespace engine::MainLoop
