// Drains SDL's event queue once per frame: finger and mouse events become input records for the
// Input service, in the pixels of the window's view area, and the app's lifecycle reaches the
// engine: going to the background, being minimised or losing the focus pauses, coming back
// (restored, or the focus back) resumes, closing the window, or losing it to the display, quits.
#pragma once

#include <functional>

union SDL_Event;

namespace engine {

class Engine;
class Input;
class Window;

class EventPump {
  public:
    // `input` may be null (no touches are wanted); `window` gives the mouse's coordinate units
    // and the drawable that `maxAspect` fits the view area into (see ViewArea; 0: all of it).
    EventPump(Engine& engine, Input* input, const Window* window, float maxAspect = 0);

    // Handles every queued SDL event.
    void Pump();
    // Handles one event; Pump calls it, tests feed it events of their own.
    void Handle(const SDL_Event& event);
    bool isPaused() const { return isAppPaused; }
    // While paused, sleeps on the event queue until a resume or a quit arrives, or
    // `isStopWanted` (asked about ten times a second) says to stop waiting.
    void WaitWhilePaused(const std::function<bool()>& isStopWanted = {});

  private:
    void SetPaused(bool isPaused);

    Engine& engine;
    Input* input;
    const Window* window;
    float maxAspect;
    bool isAppPaused = false;
};

}  // namespace engine
