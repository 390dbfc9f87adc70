// The game's sounds: the sound and music records of the content synthesised into the engine's
// audio the first time the game plays one (a faulty record is logged, naming its file and field,
// and left out), and the names the game plays them by. Playing applies the player's settings
// first, so a fresh engine starts with them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ContentDatabase;
class Engine;
}  // namespace engine

namespace game {

class SoundBank {
  public:
    static constexpr std::string_view BlockHit = "block_hit";
    static constexpr std::string_view BlockBreak = "block_break";
    static constexpr std::string_view CoinsPaid = "coins";
    static constexpr std::string_view ChestOpen = "chest_open";
    static constexpr std::string_view CrateHit = "crate_hit";
    static constexpr std::string_view CreeperFuse = "creeper_fuse";
    static constexpr std::string_view CreeperBlast = "creeper_blast";
    static constexpr std::string_view VillagerFreed = "villager_freed";
    static constexpr std::string_view ToolBreak = "tool_break";
    static constexpr std::string_view Purchase = "purchase";
    static constexpr std::string_view Merge = "merge";
    static constexpr std::string_view ToolUnlock = "tool_unlock";
    static constexpr std::string_view Win = "win";
    static constexpr std::string_view Fail = "fail";
    static constexpr std::string_view LevelMusic = "music_level";
    // The vibration pulse of a merge, a purchase, a tool unlocked and a win.
    static constexpr int PulseMilliseconds = 40;

    // Plays a sound of the current engine; nothing without an engine.
    static void Play(std::string_view name);
    // Plays a sound and sends a vibration pulse.
    static void PlayWithPulse(std::string_view name);
    static void StartMusic();
    static void StopMusic();
    // Synthesises every valid record into the engine's audio and applies the settings; again only
    // for a fresh engine.
    static void Load(engine::Engine& engine);
    // Appends "FILE: ID: Type.field: expected ..." for each sound or music record out of range.
    static void Check(const engine::ContentDatabase& content, std::vector<std::string>& faults);
};

}  // namespace game
