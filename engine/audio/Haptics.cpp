/*
 * Chooses at compile time between the browser's vibration call and SDL's rumble. Open must come
 * before Pulse, which otherwise does nothing.
 */
#include "engine/audio/Haptics.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
constexpr float PulseStrength = 0.6f;
}

Haptics::~Haptics() {
    Close();
}

bool Haptics::Open() {
    // Set first because the browser's isAvailable reads it.
    isOpen = true;
#ifdef __EMSCRIPTEN__
    return isAvailable();
#else
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return false;
    haptic = SDL_HapticOpen(0);
    // A unit that cannot rumble is closed again, so a non-null haptic always means one ready to
    // play.
    if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
    }
    return haptic != nullptr;
#endif
}

void Haptics::Close() {
    if (haptic) SDL_HapticClose(haptic);
    // Cleared so that a second Close, such as the destructor's, does not close the unit twice.
    haptic = nullptr;
    isOpen = false;
}

bool Haptics::isAvailable() const {
#ifdef __EMSCRIPTEN__
    return isOpen && EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) != 0;
#else
    return haptic != nullptr;
#endif
}

void Haptics::Pulse(int milliseconds) {
    if (milliseconds <= 0) return;
#ifdef __EMSCRIPTEN__
    if (!isOpen) return;
    EM_ASM(
        {
            if (typeof navigator.vibrate == 'function') navigator.vibrate($0);
        },
        milliseconds);
#else
    if (haptic) SDL_HapticRumblePlay(haptic, PulseStrength, static_cast<Uint32>(milliseconds));
#endif
}

}  // namespace engine
