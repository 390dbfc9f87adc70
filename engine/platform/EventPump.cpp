#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/Window.h"
#include "engine/render/Screen.h"

namespace engine {

EventPump::EventPump(Engine& engine, Input* input, const Window* window)
    : engine(engine), input(input), window(window) {}

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void EventPump::WaitWhilePaused() {
    while (isPausedNow && !engine.isQuitRequested()) {
        SDL_WaitEventTimeout(nullptr, 100);
        Pump();
    }
}

void EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.RequestQuit();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.RequestQuit();
            return;
        default:
            break;
    }
    if (!input) return;
    const Vec2 screen(Screen::width(), Screen::height());
    Vec2 windowUnits(0, 0);
    if (window) windowUnits = Vec2(window->windowSize().width, window->windowSize().height);
    if (auto record = SdlInputTranslator::Translate(event, screen, windowUnits)) {
        input->Push(*record);
    }
}

// Platforms send both a lifecycle event and a window event for one switch; deliver it once.
void EventPump::SetPaused(bool isPaused) {
    if (isPaused == isPausedNow) return;
    isPausedNow = isPaused;
    if (isPaused && input) input->CancelAll();
    engine.NotifyPause(isPaused);
}

}  // namespace engine
