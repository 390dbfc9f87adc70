// Keeps an X11 display error from ending the process. Xlib's own handler exits with status 1 at
// the first error, and a window destroyed under the program causes one at its next draw; the
// guard logs the error instead and marks the window as lost, so the program quits normally and
// saves what it saves at a quit.
#pragma once

struct SDL_Window;

namespace engine {

class DisplayErrorGuard {
  public:
    // Takes over X11's error handling for the rest of the process when SDL runs `window` on X11;
    // does nothing on other video drivers.
    static void Watch(SDL_Window* window);
    // True once the display has reported an error.
    static bool isWindowLost() { return isWatchedWindowLost; }
    // Waits for the display to answer every request sent so far, so that the errors they cause
    // reach the guard; call it after destroying the window, before SDL's video shuts down (which
    // puts Xlib's own handler back).
    static void Settle();

  private:
    static inline bool isWatchedWindowLost = false;
    static inline bool isWatching = false;
    static inline void* display = nullptr;      // the X11 Display of the watched window
    static inline void* syncDisplay = nullptr;  // Xlib's XSync
    friend struct DisplayErrorHandler;
};

}  // namespace engine
