/*
 * Describes three components to the registry by name: the touch-driven player controller, the
 * mover it builds on and the click manager. For each one a generic lambda receives the type's
 * description and chains calls on it, Field tying a string to a data member and Operation tying a
 * string to a method. The strings stand apart from the C++ names, so renaming a member does not
 * rename its entry.
 */
#include "game/player/PlayerTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/standins/Animator.h"
#include "game/field/CellToolMineController.h"
#include "game/player/ClickManager.h"
#include "game/player/MyToolMoved.h"
#include "game/player/PlayerController.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<MyToolMoved>("MyToolMoved", [](auto& t) {
        t.Field("_targetPos", &MyToolMoved::_targetPos)
            .Field("isMove", &MyToolMoved::isMove)
            .Field("_speed", &MyToolMoved::_speed)
            .Field("_time", &MyToolMoved::_time);
    });
    // AnimBubble and AnimBlinced are bound to their Start wrappers, because the methods of those
    // names only return a routine that still has to be started. isPlayStarted and _watchMax get no
    // entry.
    registry.RegisterComponent<PlayerController>("PlayerController", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("animator", &PlayerController::animator)
            .Field("ModelMount", &PlayerController::ModelMount)
            .Field("models", &PlayerController::models)
            .Field("myToolMoved", &PlayerController::myToolMoved)
            .Field("isActive", &PlayerController::isActive)
            .Field("_lastPosY", &PlayerController::_lastPosY)
            .Field("_minPosY", &PlayerController::_minPosY)
            .Field("_lastTargetFollow", &PlayerController::_lastTargetFollow)
            .Field("currentModelIndex", &PlayerController::currentModelIndex)
            .Field("dragCell", &PlayerController::dragCell)
            .Field("saveCellPos", &PlayerController::saveCellPos)
            .Operation("Init", &PlayerController::Init)
            .Operation("OnChangeTarget", &PlayerController::OnChangeTarget)
            .Operation("AnimBubble", &PlayerController::StartAnimBubble)
            .Operation("AnimBlinced", &PlayerController::StartAnimBlinced)
            .Operation("DebugTimerExample", &PlayerController::DebugTimerExample);
    });
    // Only fields are listed, with no operations; the odd spelling of "offcet" matches the
    // member's.
    registry.RegisterComponent<ClickManager>("ClickManager", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("isClick", &ClickManager::isClick)
            .Field("isClickHold", &ClickManager::isClickHold)
            .Field("mouseDownPos", &ClickManager::mouseDownPos)
            .Field("isCheckUI", &ClickManager::isCheckUI)
            .Field("isWorldPoint", &ClickManager::isWorldPoint)
            .Field("offcet", &ClickManager::offcet);
    });
}

}  // namespace game
