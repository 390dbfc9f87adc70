/*
 * Plays a game by stepping the engine frame by frame. In each step the autoplayer acts first, the
 * engine then runs the frame, and the level ends heard by LevelEvents during it are collected.
 * Prepare has to come before the scene is loaded, so that storage, log and random source are set
 * for the whole game. The outcomes travel as text lines, where each Encode and its decoder must
 * keep the same order of fields.
 */
#include "app/BalanceGame.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "app/Autoplay.h"
#include "engine/core/Engine.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Storage.h"
#include "game/Game.h"

namespace app {

namespace {

constexpr const char* StartScene = "Loading";
// The data folder's name: only a key of the in-memory files, never made on disk.
constexpr const char* MemoryFolder = "/pickfall-balance-memory";

// Listens to the level's events for as long as it lives.
class LevelEvents {
  public:
    // The listener holds `this`, so the object must stay where it is and the engine must outlive
    // it.
    explicit LevelEvents(engine::Engine& engine) : engine(engine) {
        token = engine.events().AddListener([this](std::string_view id) { Hear(id); });
    }
    ~LevelEvents() { engine.events().RemoveListener(token); }
    // A copy would remove the same token a second time, and the listener would still point at the
    // first object.
    LevelEvents(const LevelEvents&) = delete;
    LevelEvents& operator=(const LevelEvents&) = delete;

    // The ends heard since the last call, oldest first, with the level they ended.
    struct End {
        bool isWon = false;
        game::Game::LevelView level;
        double seconds = 0;
    };
    // The list is emptied as it is handed over, so no end is returned twice.
    std::vector<End> TakeEnds() { return std::exchange(ends, {}); }

  private:
    // Times are game time, not real time: a start at 12.0 and an end at 47.5 give 35.5 seconds.
    void Hear(std::string_view id) {
        const double now = engine.time().time;
        if (game::Game::IsLevelStart(id)) playStart = now;
        if (!game::Game::IsLevelEnd(id)) return;
        End end;
        end.isWon = game::Game::IsLevelWin(id);
        // The level is read while the event is being handled; with no current level a default view
        // stands in.
        end.level = game::Game::CurrentLevel().value_or(game::Game::LevelView{});
        end.seconds = now - playStart;
        ends.push_back(end);
        // An end without a new start before it is measured from the previous end.
        playStart = now;
    }

    engine::Engine& engine;
    int token = 0;
    double playStart = 0;
    std::vector<End> ends;
};

}  // namespace

BalanceGame::BalanceGame(engine::Engine& engine, float dt, int64_t frameCap)
    : engine(engine), dt(dt), frameCap(frameCap) {}

// `errors` is not reset here, so a second game on the same object would add to the first one's
// count.
void BalanceGame::Prepare(uint32_t seed) {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    engine::Storage::KeepInMemory(true);
    engine::Storage::SetDataFolder(MemoryFolder);
    engine.random().Seed(seed);
}

BalanceGame::LevelOutcome BalanceGame::PlayLevel(int level, uint32_t seed, bool isMerging) {
    Prepare(seed);
    LevelOutcome outcome;
    // Made before the scene loads, so events sent during loading are heard too.
    LevelEvents events(engine);
    Autoplay player(isMerging);
    const bool isStarted =
        game::Game::SaveNewPlayerAt(level) && engine.scenes().LoadSceneNow(StartScene);
    std::vector<LevelEvents::End> ends;
    // Stops at the first end or at the frame cap, and plays no frame when the save or the scene
    // failed.
    for (int64_t frame = 0; isStarted && frame < frameCap && ends.empty(); ++frame) {
        player.BeforeFrame(engine);
        engine.Frame(dt);
        ends = events.TakeEnds();
    }
    if (ends.empty()) {
        // A game that never started is neither won nor capped.
        outcome.isCapped = isStarted;
    } else {
        // Should one frame bring several ends, the first one counts.
        outcome.isWon = ends.front().isWon;
        outcome.purse = outcome.isWon ? ends.front().level.purse : 0;
        outcome.seconds = ends.front().seconds;
    }
    outcome.bought = player.bought();
    outcome.merged = player.merged();
    outcome.errors = errors;
    return outcome;
}

BalanceGame::CampaignOutcome BalanceGame::PlayCampaign(int lastLevel, uint32_t seed) {
    Prepare(seed);
    CampaignOutcome outcome;
    // Level n is counted at index n - 1. A negative last level gives an empty list.
    outcome.tries.assign(static_cast<size_t>(std::max(lastLevel, 0)), 0);
    LevelEvents events(engine);
    Autoplay player;
    // A new game starts at the first level.
    outcome.stuckLevel = 1;
    bool isOver = !engine.scenes().LoadSceneNow(StartScene);
    int64_t framesOfTry = 0;
    while (!isOver) {
        // The count restarts at each level end, so the cap holds for one try and not for the
        // campaign. It also takes in the frames spent in the windows between levels.
        if (framesOfTry++ >= frameCap) {
            outcome.isCapped = true;
            break;
        }
        player.BeforeFrame(engine);
        engine.Frame(dt);
        for (const LevelEvents::End& end : events.TakeEnds()) {
            framesOfTry = 0;
            const int number = end.level.number;
            // Ends of levels outside the range are not counted, though they do restart the frame
            // count.
            if (number < 1 || number > lastLevel) continue;
            const int tries = ++outcome.tries[static_cast<size_t>(number - 1)];
            // With a last level of 5, a win at 3 gives 4, a loss at 3 gives 3, and a win at 5
            // gives 0, which ends the campaign. The limit on tries is tested on a loss alone, so a
            // win on the last allowed try still goes on.
            outcome.stuckLevel = end.isWon ? number + 1 : number;
            if (end.isWon && number == lastLevel) outcome.stuckLevel = 0;
            if (outcome.stuckLevel == 0 || (!end.isWon && tries >= MaxCampaignTries)) {
                isOver = true;
            }
        }
    }
    outcome.errors = errors;
    return outcome;
}

std::string BalanceGame::Encode(const LevelOutcome& outcome) {
    std::ostringstream text;
    // 17 significant digits bring a double back exactly. The flags are written as 1 or 0.
    text.precision(17);
    text << "level " << outcome.isWon << ' ' << outcome.isCapped << ' ' << outcome.purse << ' '
         << outcome.bought << ' ' << outcome.merged << ' ' << outcome.seconds << ' '
         << outcome.errors;
    return text.str();
}

// The number of tries stands before the tries, so the decoder knows how many to read. "campaign 3
// 0 0 3 1 2 100" is a campaign of three levels that gave up on level 3 after 100 tries.
std::string BalanceGame::Encode(const CampaignOutcome& outcome) {
    std::ostringstream text;
    text << "campaign " << outcome.stuckLevel << ' ' << outcome.isCapped << ' ' << outcome.errors
         << ' ' << outcome.tries.size();
    for (int tries : outcome.tries) text << ' ' << tries;
    return text.str();
}

std::optional<BalanceGame::LevelOutcome> BalanceGame::DecodeLevel(const std::string& text) {
    std::istringstream in(text);
    std::string kind;
    LevelOutcome outcome;
    in >> kind >> outcome.isWon >> outcome.isCapped >> outcome.purse >> outcome.bought >>
        outcome.merged >> outcome.seconds >> outcome.errors;
    // A failed read makes the later ones fail as well, so one test after the chain covers all the
    // fields.
    if (!in || kind != "level") return std::nullopt;
    return outcome;
}

std::optional<BalanceGame::CampaignOutcome> BalanceGame::DecodeCampaign(const std::string& text) {
    std::istringstream in(text);
    std::string kind;
    CampaignOutcome outcome;
    size_t count = 0;
    in >> kind >> outcome.stuckLevel >> outcome.isCapped >> outcome.errors >> count;
    // The count is limited before the resize, so a damaged line cannot ask for a huge list.
    if (!in || kind != "campaign" || count > 100000) return std::nullopt;
    outcome.tries.resize(count);
    for (int& tries : outcome.tries) in >> tries;
    // Fewer numbers than announced make the whole line invalid.
    if (!in) return std::nullopt;
    return outcome;
}

}  // namespace app
