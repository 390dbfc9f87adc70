/*
 * Plays by queueing touches and handing them to the engine's input one per frame. BeforeFrame is
 * the driver: it feeds a queued touch, then checks what the finished gesture did, then waits out
 * the pause, and only after all that lets Decide pick a new action. TryBuy and TryMerge keep a
 * copy of the slots in slotsBefore, which CheckResult compares with the slots found later. What
 * turns out to do nothing is remembered until NewLevel, so the player moves on to another action.
 */
#include "app/Autoplay.h"

#include <algorithm>

#include "app/ScreenPoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Game.h"

namespace app {

using engine::InputEventType;
using engine::Log;

namespace {

// The autoplayer's finger is keyed apart from the platform's devices, the mouse and scripts.
constexpr int64_t AutoplayDevice = -4;

// These names are looked up in the scene as they stand. A name that finds no object makes Tap
// return false, and Decide goes on to its next choice.
constexpr const char* CloseUnlock = "ButtonCloseToolUnlock";
constexpr const char* NextLevel = "ButtonNextLevel";
constexpr const char* Restart = "ButtonRestart";
constexpr const char* Play = "ButtonPlay";
constexpr const char* Buy = "ButtonBuyTool";

}  // namespace

// BeforeFrame and Decide both hold back while this is true. An empty list counts as not merging.
bool Autoplay::IsMerging(const std::vector<SlotView>& slots) {
    return std::any_of(slots.begin(), slots.end(),
                       [](const SlotView& view) { return view.isMergeActive; });
}

// With no current input nothing is consumed: the queued touches, the pending check and the pause
// stay as they are for a later frame.
void Autoplay::BeforeFrame(engine::Engine& engine) {
    engine::Input* input = engine::Input::Current();
    if (!input) return;
    // A tap takes two frames and a merge twelve: one press, ten moves, one lift. The pause is set
    // along with the last touch.
    if (gestureNext < gesture.size()) {
        input->Push(gesture[gestureNext++]);
        if (gestureNext == gesture.size()) pause = PauseFrames;
        return;
    }
    // The check stands before the pause, so frames spent on a running merge are not taken off the
    // pause.
    if (pendingCheck != Check::None) {
        // A merge shows its outcome once both its slots are free again.
        if (IsMerging(game::Game::Slots(engine))) return;
        CheckResult(engine);
    }
    if (pause > 0) {
        --pause;
        return;
    }
    Decide(engine);
}

// The order of the tries is the priority, and each success returns at once, so one call queues at
// most one gesture.
void Autoplay::Decide(engine::Engine& engine) {
    if (Tap(engine, CloseUnlock)) {
        Log::Info("autoplay: close tool unlocked");
        return;
    }
    for (const auto& [button, line] : {std::pair{NextLevel, "autoplay: next level"},
                                       std::pair{Restart, "autoplay: try again"}}) {
        if (Tap(engine, button)) {
            NewLevel();
            Log::Info(line);
            return;
        }
    }
    if (!engine.Find(Play)) return;  // loading, or the level is being played
    // Buying and merging judge the same snapshot.
    const std::vector<SlotView> slots = game::Game::Slots(engine);
    if (IsMerging(slots)) return;
    // Merging gets its turn when no purchase can be made, and play is pressed when neither queued
    // a gesture.
    if (TryBuy(engine, slots) || TryMerge(engine, slots)) return;
    if (Tap(engine, Play)) Log::Info("autoplay: play");
}

// Press and lift go to the same point in two successive frames. On failure neither the queue nor
// pendingCheck is touched.
bool Autoplay::Tap(engine::Engine& engine, std::string_view name, Check check) {
    engine::Vec2 point;
    if (!Locate(engine, name, point)) return false;
    Queue(InputEventType::FingerDown, point);
    Queue(InputEventType::FingerUp, point);
    pendingCheck = check;
    return true;
}

bool Autoplay::TryBuy(engine::Engine& engine, const std::vector<SlotView>& slots) {
    if (isBuyingStopped) return false;
    const engine::GameObject* buy = engine.Find(Buy);
    const engine::Button* button = buy ? buy->GetComponent<engine::Button>() : nullptr;
    // The button looks unavailable while the coins do not reach the price.
    if (!button || button->isDimmed || !button->IsInteractable()) return false;
    // A slot with level 0 is free.
    const bool hasFreeSlot =
        std::any_of(slots.begin(), slots.end(), [](const SlotView& view) { return !view.level; });
    if (!hasFreeSlot) return false;
    // CheckResult looks for the slot that was free in this copy and is filled later. If the tap
    // fails, no check is pending and the copy is not read.
    slotsBefore = slots;
    return Tap(engine, Buy, Check::Buy);
}

bool Autoplay::TryMerge(engine::Engine& engine, const std::vector<SlotView>& slots) {
    if (!isMergeAllowed) return false;
    // The highest level with two tools that may merge, the leftmost pair of it.
    const SlotView* from = nullptr;
    const SlotView* to = nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
        const SlotView& a = slots[i];
        // Skipping equal levels too keeps the leftmost pair. With levels 2, 1, 3, 3, 2 of one
        // family, and equal levels allowed to merge, slot 0 pairs with slot 4, slot 1 is skipped,
        // slot 2 pairs with slot 3 and replaces the first pair, and the rest are skipped.
        if (refusedMerges.count({a.family, a.level}) || (from && a.level <= from->level)) continue;
        for (size_t j = i + 1; j < slots.size(); ++j) {
            if (game::Game::MayMerge(a, slots[j])) {
                from = &a;
                to = &slots[j];
                break;
            }
        }
    }
    engine::Vec2 start, end;
    if (!from || !Locate(engine, from->name, start) || !Locate(engine, to->name, end)) {
        return false;
    }
    Queue(InputEventType::FingerDown, start);
    // The last step has a share of 10/10 and lands on the target, where the finger then lifts.
    // From x 100 to x 300 the moves go to 120, 140 and so on up to 300.
    for (int i = 1; i <= DragFrames; ++i) {
        Queue(InputEventType::FingerMove,
              glm::mix(start, end, static_cast<float>(i) / static_cast<float>(DragFrames)));
    }
    Queue(InputEventType::FingerUp, end);
    slotsBefore = slots;
    mergePair = {from->name, to->name};
    mergeLevel = from->level + 1;
    pendingCheck = Check::Merge;
    Log::Info("autoplay: merge " + from->name + " -> " + to->name + " (level " +
              std::to_string(mergeLevel) + ")");
    return true;
}

void Autoplay::CheckResult(engine::Engine& engine) {
    // Cleared before anything can return, so each gesture is checked once.
    const Check check = pendingCheck;
    pendingCheck = Check::None;
    const std::vector<SlotView> after = game::Game::Slots(engine);
    if (after.size() != slotsBefore.size()) return;  // the scene changed meanwhile
    if (check == Check::Buy) {
        for (size_t i = 0; i < after.size(); ++i) {
            if (!slotsBefore[i].level && after[i].level) {
                ++toolsBought;
                Log::Info("autoplay: buy -> " + after[i].name);
                return;
            }
        }
        // Without this stop TryBuy would succeed at every decision, and neither merging nor play
        // would be reached.
        Log::Info("autoplay: buy changed nothing; no more buying in this level");
        isBuyingStopped = true;
        return;
    }
    // The target slot tells the outcome: it must hold the expected level and a different tool than
    // before.
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i].name != mergePair.second) continue;
        if (after[i].level == mergeLevel && after[i].tool != slotsBefore[i].tool) {
            ++toolsMerged;
            return;
        }
        // Family and level come from the old copy, since the source slot may have changed by now.
        // TryMerge then skips every source of that family and level.
        for (const SlotView& view : slotsBefore) {
            if (view.name == mergePair.first) refusedMerges.insert({view.family, view.level});
        }
        Log::Info("autoplay: merge " + mergePair.first + " -> " + mergePair.second +
                  " changed nothing; no more merges of that level");
    }
}

bool Autoplay::Locate(engine::Engine& engine, std::string_view name, engine::Vec2& point) const {
    // Looked for every frame: no text is made unless the object is there.
    const engine::GameObject* object = engine.Find(name);
    std::string why;
    return object && ScreenPoint::Of(*object, std::string(name), point, why);
}

void Autoplay::Queue(InputEventType type, engine::Vec2 point) {
    // Once all touches are fed the list starts afresh; touches still waiting are kept and the new
    // one joins behind them.
    if (gestureNext == gesture.size()) {
        gesture.clear();
        gestureNext = 0;
    }
    engine::InputEvent event = engine::InputEvent::Finger(type, 0, point);
    event.deviceId = AutoplayDevice;
    gesture.push_back(event);
}

// Called when a result window's button is tapped. The totals of purchases and merges are left
// alone, as they count over the player's whole life.
void Autoplay::NewLevel() {
    isBuyingStopped = false;
    refusedMerges.clear();
}

}  // namespace app
