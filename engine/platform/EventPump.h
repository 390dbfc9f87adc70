// Drains SDL's event queue once per frame: finger and mouse events become input records for the
// Input service, and the app's lifecycle reaches the engine: going to the background or being
// minimised pauses, coming back resumes, closing the window quits.
#pragma once

union SDL_Event;

namespace engine {

class Engine;
class Input;
class Window;

class EventPump {
  public:
    // `input` may be null (no touches are wanted); `window` gives the mouse's coordinate units.
    EventPump(Engine& engine, Input* input, const Window* window);

    // Handles every queued SDL event.
    void Pump();
    // Handles one event; Pump calls it, tests feed it events of their own.
    void Handle(const SDL_Event& event);
    bool isPaused() const { return isPausedNow; }
    // While paused, sleeps on the event queue until a resume or a quit arrives.
    void WaitWhilePaused();

  private:
    void SetPaused(bool isPaused);

    Engine& engine;
    Input* input;
    const Window* window;
    bool isPausedNow = false;
};

}  // namespace engine
