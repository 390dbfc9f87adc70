// What the program reaches of the game, and nothing more: registering the game's types, checking
// its content, telling which events start and end a level, a read-only view of the tool slots
// and of the level in play for a player that looks at the scene rather than calling the game's
// operations, and the save a measuring run starts a level from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {
class ContentDatabase;
class Engine;
class TypeRegistry;
}  // namespace engine

namespace game {

class Game {
  public:
    // A tool slot as the scene shows it.
    struct SlotView {
        std::string name;            // the slot's object: "Slot1", "Slot2", ... from the left
        engine::ObjectId tool;       // the tool it holds; none when it is empty
        int family = -1;             // the tool's family; -1 when empty
        int level = 0;               // the tool's level; 0 when empty or the tool has no record
        bool isMergeActive = false;  // a merge holds the slot
    };

    // The level of the scene as it stands.
    struct LevelView {
        int number = 0;   // the level's number
        float purse = 0;  // the coins collected in it; paid out by a win, emptied by a loss
    };

    // Registers every game component and record type; once at start-up, before the content loads.
    static void RegisterTypes(engine::TypeRegistry& registry);
    // The game's own rules on the loaded content: appends each fault, tells whether there were
    // none.
    static bool CheckContent(const engine::ContentDatabase& content,
                             std::vector<std::string>& faults);
    // The event ends a level, won or lost.
    static bool IsLevelEnd(std::string_view eventId);
    // The event ends a level in a win.
    static bool IsLevelWin(std::string_view eventId);
    // The event starts the play of a level: the tools fall from here.
    static bool IsLevelStart(std::string_view eventId);
    // The number of levels in the content (the start-up's last level); 0 when it names none.
    static int LevelCount(const engine::ContentDatabase& content);
    // Writes a new player's save, at the start of `level` with no coins, in the data folder; the
    // level then tops the coins up to its own minimum. False (logged) when it cannot be written.
    static bool SaveNewPlayerAt(int level);
    // The level of the current scene; empty outside a level.
    static std::optional<LevelView> CurrentLevel();
    // The scene's tool slots in order; none outside a level.
    static std::vector<SlotView> Slots(engine::Engine& engine);
    // Dropping `from` on `to` merges them as far as the slots show: twins below the top level,
    // neither held by a merge. Whether the level has the tool of the next level shows only once
    // the drop is made.
    static bool MayMerge(const SlotView& from, const SlotView& to);
};

}  // namespace game
