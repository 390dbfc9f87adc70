#include "game/fx/AutoDisableVFX.h"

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
    if (isDestroy) gameObject().engine().Destroy(&gameObject());
}

}  // namespace game
