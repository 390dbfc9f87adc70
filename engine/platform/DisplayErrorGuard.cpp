/*
 * Replaces Xlib's error handler with one that records the error and returns. Watch installs it
 * once SDL confirms that the window runs on X11, OnError then sets the flag that isWindowLost
 * reads, and Settle draws out errors still on their way. When SDL is built without X11, Watch and
 * Settle do nothing.
 */
#include "engine/platform/DisplayErrorGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
struct DisplayErrorHandler {
    using Handler = int (*)(Display*, XErrorEvent*);
    using SetHandler = Handler (*)(Handler);
    using Sync = int (*)(Display*, int);

    // Called by Xlib for each error; returning goes on instead of exiting.
    static int OnError(Display*, XErrorEvent* error) {
        // One lost window can cause a run of errors, so only the first is logged.
        if (!DisplayErrorGuard::isWatchedWindowLost) {
            Log::Warning("the display reported X error " + std::to_string(error->error_code) +
                         " (request " + std::to_string(error->request_code) + ") on resource " +
                         std::to_string(error->resourceid) + ": the window is gone; quitting");
        }
        DisplayErrorGuard::isWatchedWindowLost = true;
        return 0;
    }
};
#endif

void DisplayErrorGuard::Watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (isWatching || !window) return;
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, and the query fails if it is not filled
    // in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL loads Xlib itself; this takes the same library, kept for the life of the process.
    void* xlib = SDL_LoadObject("libX11.so.6");
    // Looking the function up at run time spares the program from linking against Xlib.
    auto* setHandler = xlib ? reinterpret_cast<DisplayErrorHandler::SetHandler>(
                                  SDL_LoadFunction(xlib, "XSetErrorHandler"))
                            : nullptr;
    if (!setHandler) {
        Log::Warning("no XSetErrorHandler in libX11: a window closed from outside ends the run");
        return;
    }
    setHandler(&DisplayErrorHandler::OnError);
    isWatching = true;
    display = info.info.x11.display;
    syncDisplay = SDL_LoadFunction(xlib, "XSync");
#else
    (void)window;
#endif
}

void DisplayErrorGuard::Settle() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!isWatching || !display || !syncDisplay) return;
    // The 0 tells XSync to keep the events already queued instead of discarding them.
    reinterpret_cast<DisplayErrorHandler::Sync>(syncDisplay)(static_cast<Display*>(display), 0);
#endif
}

}  // namespace engine
