// The browser page's own events, as the platform's: the page hidden (another tab, the phone
// locked, another app) is the app going to the background, which pauses the game, and the page
// shown again brings it back; a WebGL context the browser took away is asked back, and its return
// reported, so the renderer can make its GPU resources anew. Nothing on the desktop.
#pragma once

namespace engine::PageEvents {

// Starts listening, once a window's GL context exists.
void Watch();
// True once after the browser has given a lost GL context back.
bool TakeContextRestored();

}  // namespace engine::PageEvents
