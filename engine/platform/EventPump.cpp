#include "engine/platform/EventPump.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/platform/ViewArea.h"
#include "engine/platform/Window.h"

namespace engine {

EventPump::EventPump(Engine& engine, Input* input, const Window* window, float maxAspect)
    : engine(engine), input(input), window(window), maxAspect(maxAspect) {}

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // A window destroyed under the program is a quit like any other. Checked after the events:
    // reading them is often what brings the display's word of the loss, and a frame drawn into
    // the lost window can crash the GL driver.
    if (window && window->isLost()) engine.RequestQuit();
}

void EventPump::WaitWhilePaused(const std::function<bool()>& isStopWanted) {
    while (isAppPaused && !engine.isQuitRequested() && !(isStopWanted && isStopWanted())) {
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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine.RequestQuit();
            return;
        default:
            break;
    }
    if (!input) return;
    PixelSize drawable{Screen::width(), Screen::height()};
    Vec2 windowUnits(0, 0);
    if (window) {
        drawable = window->drawableSize();
        windowUnits = Vec2(window->windowSize().width, window->windowSize().height);
    }
    const ViewArea area = ViewArea::Fit(drawable, maxAspect);
    auto record =
        SdlInputTranslator::Translate(event, Vec2(drawable.width, drawable.height), windowUnits);
    if (!record) return;
    if (record->type == InputEventType::KeyDown) {
        input->Push(*record);
        return;
    }
    // Touches on the bars beside the area reach its nearest edge, as those past a window's edge do.
    record->position = area.ToArea(record->position);
    input->Push(*record);
}

// Platforms send both a lifecycle event and a window event for one switch; deliver it once.
void EventPump::SetPaused(bool isPaused) {
    if (isPaused == isAppPaused) return;
    isAppPaused = isPaused;
    if (isPaused && input) input->CancelAll();
    engine.NotifyPause(isPaused);
}

}  // namespace engine
