/*
 * Runs the guided first level: a hand that mimes the press or drag to make, and four dim bands
 * that leave a bright hole around its place. Each frame Update reads the slots and coins into a
 * Standing, lets GuideStep advance the step and has Show lay out the parts. ReadStanding also
 * leaves the pair to drag in dragFrom and dragTo for ShowDrag, and Show must refresh rootRect and
 * rootScale before anything is placed. A preference under DoneKey keeps a finished guide from
 * returning.
 */
#include "game/ui/UIGuide.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/data/ToolMineConfig.h"
#include "game/field/CellToolMineController.h"
#include "game/field/GridController.h"
#include "game/field/ToolMineController.h"
#include "game/player/MergeRule.h"

namespace game {

namespace {

using Step = GuideStep::Step;

// Where on a button the fingertip presses: to the right of its texts, so the hand below the
// fingertip leaves the price readable.
constexpr float PressAcross = 0.8f;
constexpr float PressHeight = 0.5f;
// The share of a drag loop the hand rests on the first tool, and where it arrives on the second.
constexpr float DragRest = 0.15f;
constexpr float DragArrive = 0.7f;

engine::Rect Grown(const engine::Rect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

// Eases from 0 to 1 with no speed at either end, e.g. 0.25 gives 0.15625. The clamp holds the ends
// for inputs outside that range.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void UIGuide::GetAction(std::string_view id, const std::any&, const std::any&) {
    if (id == EventManager::LevelStart || id == EventManager::LevelWin ||
        id == EventManager::LevelFailed) {
        Finish();
    }
}

void UIGuide::OnEnable() {
    BaseGameEntity::OnEnable();
    if (!CheckSceneComplete() || !GM->GameData) return;
    // The preference is consulted once per object. When the scene check above fails, isChecked
    // stays false and the next enable tries again.
    if (!isChecked) {
        isChecked = true;
        if (IsDoneForThisPlayer()) step = Step::Done;
    }
    ShowGuide(step != Step::Done);
    // Lays the parts out in the same call when the slots are already listed, instead of showing
    // them at their old places first.
    Update();
}

bool UIGuide::IsDoneForThisPlayer() {
    engine::Prefs& prefs = engine::Engine::Get().prefs();
    if (!prefs.HasKey(DoneKey)) {
        // Recorded at once, so a new player who leaves before playing is still new next time:
        // by then the level's start-up has changed the save.
        prefs.SetInt(DoneKey, GM->GameData->PlayerData.HasPlayedBefore() ? 1 : 0);
        prefs.Save();
    }
    // A player who had played before has 1 stored and gets no guide; a new one has 0 until Finish
    // writes 1.
    return prefs.GetInt(DoneKey) != 0;
}

void UIGuide::Finish() {
    // A win or a failure can follow the level's start, so only the first of these events saves and
    // hides.
    if (step == Step::Done) return;
    step = Step::Done;
    engine::Prefs& prefs = engine::Engine::Get().prefs();
    prefs.SetInt(DoneKey, 1);
    prefs.Save();
    ShowGuide(false);
}

void UIGuide::ShowGuide(bool isShown) {
    // The hint and the guide take turns: one is shown while the other is hidden.
    if (hint) hint->SetActive(!isShown);
    for (engine::RectTransform* part :
         {hand.Get(), dimBottom.Get(), dimTop.Get(), dimLeft.Get(), dimRight.Get()}) {
        if (part) part->gameObject().SetActive(isShown);
    }
}

void UIGuide::Update() {
    if (step == Step::Done || !CheckSceneComplete() || !GM->GameData) return;
    // The grid lists its slots once it has started; until then nothing stands to follow.
    const GridController* grid = Level->grid.Get();
    if (!grid || grid->listCellToolMines.empty()) return;
    const Step before = step;
    step = GuideStep::Follow(step, ReadStanding(*grid));
    // A new step starts its gesture from the beginning of the loop.
    clock = step == before ? clock + engine::Engine::Get().time().deltaTime : 0;
    Show();
}

GuideStep::Standing UIGuide::ReadStanding(const GridController& grid) {
    GuideStep::Standing standing;
    std::vector<CellToolMineController*> held;
    for (const auto& ref : grid.listCellToolMines) {
        CellToolMineController* slot = ref.Get();
        const ToolMineController* tool = slot ? slot->GetCurrentToolMine() : nullptr;
        // A tool without a config is not counted, which also lets FindPair dereference every held
        // slot's tool and config unchecked.
        if (!tool || !tool->toolMine) continue;
        held.push_back(slot);
        if (tool->toolMine->Level > 1) standing.isMerged = true;
    }
    standing.tools = static_cast<int>(held.size());
    standing.hasPair = FindPair(held);
    const float coins = GM->GameData->PlayerData.GetCoins();
    standing.canBuy =
        coins >= static_cast<float>(Level->costTool) && !grid.GetCellsToolFree().empty();
    return standing;
}

// Takes the first mergeable pair in slot order, trying each pair once since j starts past i. When
// there is none, dragFrom and dragTo keep their earlier slots.
bool UIGuide::FindPair(const std::vector<CellToolMineController*>& held) {
    for (size_t i = 0; i < held.size(); ++i) {
        const ToolMineConfig& a = *held[i]->GetCurrentToolMine()->toolMine;
        for (size_t j = i + 1; j < held.size(); ++j) {
            const ToolMineConfig& b = *held[j]->GetCurrentToolMine()->toolMine;
            if (!MergeRule::AreMergeable(a.TypeIndex, a.Level, b.TypeIndex, b.Level)) continue;
            dragFrom = held[i];
            dragTo = held[j];
            return true;
        }
    }
    return false;
}

void UIGuide::Show() {
    const auto* root = GetComponent<engine::RectTransform>();
    if (!root) return;  // the frame is laid out on this rectangle
    // Once a frame: what the guide places below it does not move it.
    rootRect = root->ScreenRect();
    rootScale = root->ScreenScale();
    switch (step) {
        case Step::Buy:
            ShowTap(buttonBuy.Get());
            break;
        case Step::Drag:
            ShowDrag();
            break;
        case Step::Play:
            ShowTap(buttonPlay.Get());
            break;
        case Step::Done:
            break;
    }
}

void UIGuide::ShowTap(const engine::RectTransform* control) {
    if (!control) return;
    const engine::Rect rect = control->ScreenRect();
    const float scale = rootScale.y;
    PlaceHole(Grown(rect, holeMargin * scale));
    const float phase = std::fmod(clock, tapSeconds) / tapSeconds;
    // The dip is 0 at phase 0, the full scaled tapDepth at 0.5 and 0 again at 1, so the loop
    // repeats without a jump.
    const float dip =
        tapDepth * scale * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase));
    PlaceHand({rect.x + rect.width * PressAcross, rect.y + rect.height * PressHeight - dip});
}

void UIGuide::ShowDrag() {
    if (!dragFrom || !dragTo) return;
    const engine::Vec2 from = SlotPoint(*dragFrom);
    const engine::Vec2 to = SlotPoint(*dragTo);
    const float scale = rootScale.y;
    // Either slot may be the left or the lower one; sorting the corners keeps the width and height
    // from going negative.
    const engine::Vec2 low = glm::min(from, to);
    const engine::Vec2 high = glm::max(from, to);
    PlaceHole(Grown({low.x, low.y, high.x - low.x, high.y - low.y}, slotReach * scale));
    const float phase = std::fmod(clock, dragSeconds) / dragSeconds;
    // The hand rests until phase 0.15, is halfway at 0.425 and stays on the second slot from 0.7
    // until the loop restarts.
    const float travel = SmoothStep((phase - DragRest) / (DragArrive - DragRest));
    PlaceHand(glm::mix(from, to, travel));
}

// The slot stands in the world, while the hole and the hand are worked out in screen pixels.
engine::Vec2 UIGuide::SlotPoint(const CellToolMineController& slot) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vec3 screen = camera->WorldToScreenPoint(slot.transform().position());
    return {screen.x, screen.y};
}

void UIGuide::PlaceHole(const engine::Rect& bright) {
    const engine::Rect& screen = rootRect;
    // Left and bottom are clamped first and then serve as lower limits for right and top, so a
    // target off the screen gives an empty hole, not a negative one. On a screen from 0 to 1000, x
    // -20 with width 50 gives 0 to 30.
    const float left = std::clamp(bright.x, screen.x, screen.x + screen.width);
    const float right = std::clamp(bright.x + bright.width, left, screen.x + screen.width);
    const float bottom = std::clamp(bright.y, screen.y, screen.y + screen.height);
    const float top = std::clamp(bright.y + bright.height, bottom, screen.y + screen.height);
    hole = {left, bottom, right - left, top - bottom};
    // The bottom and top bands span the whole width and the side bands only the hole's height, so
    // the four meet without overlapping.
    PlaceBand(dimBottom.Get(), {screen.x, screen.y, screen.width, bottom - screen.y});
    PlaceBand(dimTop.Get(), {screen.x, top, screen.width, screen.y + screen.height - top});
    PlaceBand(dimLeft.Get(), {screen.x, bottom, left - screen.x, top - bottom});
    PlaceBand(dimRight.Get(), {right, bottom, screen.x + screen.width - right, top - bottom});
}

void UIGuide::PlaceBand(engine::RectTransform* band, const engine::Rect& pixels) const {
    if (!band) return;
    // With anchors and pivot in the lower left corner, position and size are plain distances from
    // the root's corner. At scale 2, a band 300 pixels in lands at 150.
    band->anchorMin = band->anchorMax = band->pivot = {0, 0};
    band->anchoredPosition = (pixels.min() - rootRect.min()) / rootScale;
    band->sizeDelta = engine::Vec2(pixels.width, pixels.height) / rootScale;
}

void UIGuide::PlaceHand(const engine::Vec2& fingertip) const {
    if (!hand) return;
    // The pivot is left as it is, unlike a band's, so it decides which point of the hand lands on
    // the fingertip.
    hand->anchorMin = hand->anchorMax = {0, 0};
    hand->anchoredPosition = (fingertip - rootRect.min()) / rootScale;
}

}  // namespace game
