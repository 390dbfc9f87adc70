// The built-in player: looks at what the scene shows (the windows' buttons, the tools in the
// slots, whether the purchase button looks available) and plays through the engine's input with
// one finger, as a person would. On a start window it buys tools while it can, merges equal
// tools (highest level first) and repeats both, closes the tool-unlocked window when it shows,
// then presses play; on a result window it presses next level or try again. Each action is
// logged as one "autoplay: ..." line. It never calls the game's operations. A player made without
// merging buys and plays the same way but never merges, to show what merging is worth.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "game/Game.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

class Autoplay {
  public:
    // Frames between two actions, so that a person watching a window can follow them.
    static constexpr int PauseFrames = 6;
    // Frames a drag takes from pressing a slot to lifting over the other.
    static constexpr int DragFrames = 10;

    explicit Autoplay(bool isMergeAllowed = true) : isMergeAllowed(isMergeAllowed) {}

    // Feeds this frame's touch, or decides the next action; call once before each engine frame.
    void BeforeFrame(engine::Engine& engine);
    // The purchases and the merges that changed the slots, since the player was made.
    int bought() const { return toolsBought; }
    int merged() const { return toolsMerged; }

  private:
    using SlotView = game::Game::SlotView;
    // What to look at once a gesture's last touch has been made.
    enum class Check { None, Buy, Merge };

    static bool IsMerging(const std::vector<SlotView>& slots);
    void Decide(engine::Engine& engine);
    // Starts a tap on an active object; false when there is none or it cannot be placed.
    bool Tap(engine::Engine& engine, std::string_view name, Check check = Check::None);
    bool TryBuy(engine::Engine& engine, const std::vector<SlotView>& slots);
    bool TryMerge(engine::Engine& engine, const std::vector<SlotView>& slots);
    // Logs what the purchase or the merge turned out to do, and stops retrying what did nothing.
    void CheckResult(engine::Engine& engine);
    bool Locate(engine::Engine& engine, std::string_view name, engine::Vec2& point) const;
    void Queue(engine::InputEventType type, engine::Vec2 point);
    // Forgets what did nothing in the level that ended.
    void NewLevel();

    std::vector<engine::InputEvent> gesture;  // one touch record per coming frame
    size_t gestureNext = 0;
    Check pendingCheck = Check::None;
    std::vector<SlotView> slotsBefore;
    std::pair<std::string, std::string> mergePair;
    int mergeLevel = 0;
    int pause = 0;
    int toolsBought = 0;
    int toolsMerged = 0;
    bool isMergeAllowed = true;
    bool isBuyingStopped = false;
    std::set<std::pair<int, int>> refusedMerges;  // family and level that merged into nothing
};

}  // namespace app
