#include "game/fx/AutoDisableVFX.h"

#include "engine/content/TemplatePool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void AutoDisableVFX::OnEnable() {
    StopRoutine(countdown);
    countdown = StartRoutine(WaitForVisibleOff());
}

engine::Routine AutoDisableVFX::WaitForVisibleOff() {
    co_await engine::WaitForSeconds(ShowSeconds);
    // Hiding ends this routine at its next wait; the destroy below still runs in this stage.
    gameObject().SetActive(false);
    // A pooled instance goes back to its template's pool; anything else is destroyed.
    if (isDestroy) gameObject().engine().pool().Release(gameObject());
}

}  // namespace game
