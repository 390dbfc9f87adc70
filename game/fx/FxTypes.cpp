/*
 * Describes five motion and effect components to the type registry: each gets a type name, its
 * authored fields and, for the looping ones, the operation that stops the loop. The names are
 * plain strings beside the member pointers, so renaming a member in C++ does not change the name
 * registered here.
 */
#include "game/fx/FxTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/fx/AutoDisableVFX.h"
#include "game/fx/AutoMoveX.h"
#include "game/fx/AutoMoveY.h"
#include "game/fx/AutoRotateY.h"
#include "game/fx/AutoRotateZ.h"

namespace game {

// The running loops themselves are not fields: they are built at run time, never authored.
void RegisterFxTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<AutoDisableVFX>("AutoDisableVFX", [](auto& t) {
        t.Field("ShowSeconds", &AutoDisableVFX::ShowSeconds)
            .Field("isDestroy", &AutoDisableVFX::isDestroy);
    });
    // The stop operation carries a rotation name, yet it ends the X movement; AutoRotateY
    // registers the same name for its own loop, under its own component.
    registry.RegisterComponent<AutoMoveX>("AutoMoveX", [](auto& t) {
        t.Field("NextX", &AutoMoveX::NextX)
            .Field("Speed", &AutoMoveX::Speed)
            .Operation("AnimRotateYStop", &AutoMoveX::AnimRotateYStop);
    });
    registry.RegisterComponent<AutoMoveY>("AutoMoveY", [](auto& t) {
        t.Field("NextY", &AutoMoveY::NextY)
            .Field("Speed", &AutoMoveY::Speed)
            .Operation("AnimMoveYStop", &AutoMoveY::AnimMoveYStop);
    });
    registry.RegisterComponent<AutoRotateY>("AutoRotateY", [](auto& t) {
        t.Field("Speed", &AutoRotateY::Speed)
            .Operation("AnimRotateYStop", &AutoRotateY::AnimRotateYStop);
    });
    registry.RegisterComponent<AutoRotateZ>("AutoRotateZ", [](auto& t) {
        t.Field("Speed", &AutoRotateZ::Speed)
            .Field("is360", &AutoRotateZ::is360)
            .Field("isInverse", &AutoRotateZ::isInverse)
            .Field("NextAngle", &AutoRotateZ::NextAngle)
            .Operation("AnimRotateZStop", &AutoRotateZ::AnimRotateZStop);
    });
}

}  // namespace game
