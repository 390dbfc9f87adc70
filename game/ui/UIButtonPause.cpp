/*
 * Passes the press on to the scene's UIWindowPause, or logs an error naming this object when there
 * is none.
 */
#include "game/ui/UIButtonPause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/UIWindowPause.h"

namespace game {

void UIButtonPause::OnPause() {
    UIWindowPause* pause = UIWindowPause::Instance.Get();
    if (!pause) {
        engine::Log::Error(gameObject().name() + ": the scene has no UIWindowPause");
        return;
    }
    pause->OnPause();
}

}  // namespace game
