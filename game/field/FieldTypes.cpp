/*
 * Tells the content registry the names of the field's components and ties their field names to C++
 * members. RegisterFieldTypes is the entry point and calls the two helpers before it registers the
 * grid, the finish marker and the layout. Each lambda receives the description of its type and
 * chains fields and operations onto it. The quoted names stand apart from the members, so renaming
 * a member leaves the registered name as it was, and a new member needs its own entry here to be
 * registered.
 */
#include "game/field/FieldTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/standins/Animator.h"
#include "game/field/CellController.h"
#include "game/field/CellToolMineController.h"
#include "game/field/CollisionController.h"
#include "game/field/FinishController.h"
#include "game/field/GridController.h"
#include "game/field/ItemController.h"
#include "game/field/LevelLayout.h"
#include "game/field/ToolMineController.h"

namespace game {

namespace {

void RegisterBlockAndItemTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<CellController>("CellController", [](auto& t) {
        // The type of t depends on the lambda's auto parameter, so the word template is needed for
        // the compiler to read Inherit<...> as a template call.
        t.template Inherit<BaseGameEntity>()
            .Field("cell", &CellController::cell)
            .Field("modelMount", &CellController::modelMount)
            .Field("crash", &CellController::crash)
            .Field("crashUp", &CellController::crashUp)
            .Field("health", &CellController::health)
            .Field("isTakeMoney", &CellController::isTakeMoney);
    });
    // Damage is left out of the operations: the three listed take no arguments, while Damage needs
    // a value.
    registry.RegisterComponent<ItemController>("ItemController", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("animator", &ItemController::animator)
            .Field("animatorDamage", &ItemController::animatorDamage)
            .Field("timerWaitComplete", &ItemController::timerWaitComplete)
            .Field("money", &ItemController::money)
            .Field("open_vfx", &ItemController::open_vfx)
            .Field("complete_vfx", &ItemController::complete_vfx)
            .Field("offObjects", &ItemController::offObjects)
            .Field("isCreeper", &ItemController::isCreeper)
            .Field("isVilager", &ItemController::isVilager)
            .Field("isDestroyTool", &ItemController::isDestroyTool)
            .Field("maxHealth", &ItemController::maxHealth)
            .Field("cntHealth", &ItemController::cntHealth)
            .Field("CorrectTools", &ItemController::CorrectTools)
            .Field("health", &ItemController::health)
            .Field("isActive", &ItemController::isActive)
            .Field("isTakeMoney", &ItemController::isTakeMoney)
            .Operation("OnGiveItem", &ItemController::OnGiveItem)
            .Operation("Kill", &ItemController::Kill)
            .Operation("SetOffObjects", &ItemController::SetOffObjects);
    });
}

void RegisterToolTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<ToolMineController>("ToolMineController", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("toolMine", &ToolMineController::toolMine)
            .Field("modelMount", &ToolMineController::modelMount)
            .Field("health", &ToolMineController::health)
            .Field("restSecondsToBreak", &ToolMineController::restSecondsToBreak)
            .Operation("OnDead", &ToolMineController::OnDead);
    });
    // controllerObject is the one field given; the receiver is private and is searched for when
    // the component is enabled or starts.
    registry.RegisterComponent<CollisionController>("CollisionController", [](auto& t) {
        t.Field("controllerObject", &CollisionController::controllerObject);
    });
    // This slot and CollisionController derive straight from engine::Component, so neither has
    // BaseGameEntity fields to inherit.
    registry.RegisterComponent<CellToolMineController>("CellToolMineController", [](auto& t) {
        t.Field("mountModel", &CellToolMineController::mountModel)
            .Field("currentToolMine", &CellToolMineController::currentToolMine)
            .Field("isMergeActive", &CellToolMineController::isMergeActive);
    });
}

}  // namespace

void RegisterFieldTypes(engine::TypeRegistry& registry) {
    // Blocks and tools first: the grid's and the level controller's fields refer to them.
    RegisterBlockAndItemTypes(registry);
    RegisterToolTypes(registry);
    // Start clears listCellToolMines and fills it from the hierarchy, so a list set beforehand is
    // lost; finishShowObject is kept unless it is empty.
    registry.RegisterComponent<GridController>("GridController", [](auto& t) {
        t.template Inherit<BaseGameEntity>()
            .Field("listCellToolMines", &GridController::listCellToolMines)
            .Field("finishShowObject", &GridController::finishShowObject);
    });
    // No lambda, since the class has no members: FinishRow finds it by its type alone.
    registry.RegisterComponent<FinishController>("FinishController");
    registry.RegisterComponent<LevelLayout>("LevelLayout", [](auto& t) {
        t.Field("field", &LevelLayout::field)
            .Field("backdrop", &LevelLayout::backdrop)
            .Field("player", &LevelLayout::player)
            .Field("cameraRig", &LevelLayout::cameraRig)
            .Field("camera", &LevelLayout::camera)
            .Field("finishBelowFloor", &LevelLayout::finishBelowFloor);
    });
}

}  // namespace game
