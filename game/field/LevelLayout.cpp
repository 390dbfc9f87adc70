/*
 * Measures the field's rows, stretches the backdrop over them, then lifts the level, avatar and
 * camera rig by one common height. Without a field, camera or finish it logs an error and moves
 * nothing.
 */
#include "game/field/LevelLayout.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/field/FinishRow.h"

namespace game {

namespace {
// The field's rows are one unit apart; a block reaches half a unit above and below its centre.
constexpr float HalfCell = 0.5f;
}  // namespace

void LevelLayout::Awake() {
    if (!field || !camera) {
        engine::Log::Error(gameObject().name() +
                           ": LevelLayout needs its field and camera; the level keeps its place");
        return;
    }
    const std::optional<float> finish = FinishRow::LowestY(field->gameObject());
    if (!finish) {
        engine::Log::Error(gameObject().name() +
                           ": the field holds no finish block; the level keeps its place");
        return;
    }
    float top = *finish;
    for (const engine::Transform* cell : field->children()) top = std::max(top, cell->position().y);
    // Both heights date from before the raise, so this has to run first.
    CoverRows(top, *finish);
    // With a camera size of 6, finishBelowFloor 0 and the finish centre at -10, finishTop is 5.5
    // and height 15, which brings that centre to 5.
    const float finishTop = FollowFloor(camera->orthographicSize) - finishBelowFloor;
    const float height = finishTop - HalfCell - *finish;
    Raise(&transform(), height);
    Raise(player.Get(), height);
    Raise(cameraRig.Get(), height);
}

void LevelLayout::CoverRows(float top, float finish) {
    if (!backdrop) return;
    engine::Vec3 place = backdrop->position();
    place.y = (top + finish) / 2;
    backdrop->SetPosition(place);
    engine::Vec3 scale = backdrop->localScale();
    // Rows from 4 down to -10 give 14 + 1 = 15: half a cell beyond each end row's centre.
    scale.y = top - finish + 2 * HalfCell;
    backdrop->SetLocalScale(scale);
}

void LevelLayout::Raise(engine::Transform* moved, float height) {
    if (moved) moved->SetPosition(moved->position() + engine::Vec3(0, height, 0));
}

}  // namespace game
