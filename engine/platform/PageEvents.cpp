#include "engine/platform/PageEvents.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten/html5.h>
#endif

namespace engine::PageEvents {

#ifdef __EMSCRIPTEN__
namespace {
bool isRestored = false;

// The same events a phone's app lifecycle sends, so the event pump pauses and resumes as there.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SDL_Event lifecycle{};
    lifecycle.type = event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&lifecycle);
    return EM_FALSE;
}

// Handled (true) tells the browser that the page wants the context back.
EM_BOOL OnContextLost(int, const void*, void*) {
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    isRestored = true;
    return EM_TRUE;
}
}  // namespace

void Watch() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
}

bool TakeContextRestored() {
    const bool was = isRestored;
    isRestored = false;
    return was;
}
#else
void Watch() {}

bool TakeContextRestored() {
    return false;
}
#endif

}  // namespace engine::PageEvents
