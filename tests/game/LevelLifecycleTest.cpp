// The life of one level on a small scene: start-up, play, the one-second failure check, the win
// with its delayed payout and the loss with its refund; the states, saves, events and windows of
// each step, and the level's tool records.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/EventTrace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/GameTest.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelController.h"
#include "game/core/ObjectExtension.h"
#include "game/field/CellController.h"
#include "game/field/ItemController.h"
#include "game/field/ToolMineController.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

// Drives a level through a real engine with fixed time steps and checks what it leaves behind:
// coins, windows, log lines, event ids and the saved JSON. A test calls Load, sets up the
// session's coins where it needs to, and runs one Frame, in which the level prepares itself. Play
// then starts the level, and RunFor or ExpectLossAt moves the clock past its timed checks. Session
// data outlives a scene load, so tests can load the level again and see what carries over. The
// recorded events also pile up across loads until a test clears them.
constexpr float Dt = 1.0f / 30.0f;

// The level's controllers and windows; `withJoystick` false leaves the binding incomplete.
std::string Controllers(bool withJoystick) {
    // The camera entry and the optional joystick entry each end in a comma, so the list is valid
    // JSON with or without the joystick. The text closes the UI object but not the scene's object
    // array, which the caller closes.
    return std::string(R"(
        {"name": "GameManager", "components": [{"type": "GameManager", "LoadingData": "loading"}]},
        {"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "Camera", "components": [{"type": "CameraController"}]},)") +
           (withJoystick ? R"({"name": "Joystick", "components": [{"type": "Joystick"}]},)" : "") +
           R"(
        {"name": "UI", "components": [{"type": "UIManager", "UIWindowDebug": "UI/Debug",
            "UIWindowStart": "UI/Start", "UIWindowGame": "UI/Game", "UIWindowFailed": "UI/Failed",
            "UIWindowWin": "UI/Win", "UIWindowToolUnlock": "UI/ToolUnlock"}],
         "children": [
            {"name": "Debug", "components": [{"type": "UIWindowDebug"}]},
            {"name": "Start", "active": false, "components": [{"type": "UIWindowStart"}]},
            {"name": "Game", "active": false, "components": [{"type": "UIWindowGame"}]},
            {"name": "Failed", "active": false, "components": [{"type": "UIWindowFailed"}]},
            {"name": "Win", "active": false, "components": [{"type": "UIWindowWin"}]},
            {"name": "ToolUnlock", "active": false, "components": [{"type": "UIWindowToolUnlock"}]}]})";
}

// The fixture writes a small content set of its own, so the numbers in the tests follow from the
// records and the scene text here: a minimum of 5 coins, tools at 1 coin each, level 3.
class LevelLifecycleTest : public fixtures::GameTest {
  protected:
    LevelLifecycleTest() {
        // Each id is copied into a string, because the view handed to the listener need not
        // outlive the call.
        engine.events().AddListener([this](std::string_view id) { events.emplace_back(id); });
        // The order of toolsMine matters to the tool lookup test. A search for family 0 at level 1
        // has to pass other_1 (wrong family) and pick_2 (wrong level), then take pick_1 and not
        // its twin pick_1b.
        content.Write("config/records.json", R"([
            {"type": "CellConfig", "id": "dirt", "Health": 100, "Coins": 1, "template": "dirt"},
            {"type": "ToolMineConfig", "id": "other_1", "TypeIndex": 1, "Level": 1,
             "template": "tool"},
            {"type": "ToolMineConfig", "id": "pick_2", "TypeIndex": 0, "Level": 2,
             "template": "tool"},
            {"type": "ToolMineConfig", "id": "pick_1", "TypeIndex": 0, "Level": 1,
             "template": "tool"},
            {"type": "ToolMineConfig", "id": "pick_1b", "TypeIndex": 0, "Level": 1,
             "template": "tool"},
            {"type": "TemplatesConfig", "id": "templates",
             "toolsMine": ["other_1", "pick_2", "pick_1", "pick_1b"]},
            {"type": "LoadingConfig", "id": "loading", "MaxLevels": 2},
            {"type": "DataBase", "id": "database", "TemplatesData": "templates",
             "LoadingData": "loading"}])");
        content.Write(
            "templates/dirt.json",
            R"({"name": "Dirt", "components": [{"type": "CellController", "cell": "dirt"}]})");
        // A block without a cell record is a placeholder. Start-up has to turn it into one of the
        // level's generateCells, here dirt.
        content.Write("templates/hole.json",
                      R"({"name": "Hole", "components": [{"type": "CellController"}]})");
        // The unusual height of 9 lets the spawn test tell the template's own position from a
        // default one.
        content.Write("templates/tool.json", R"({"name": "Tool", "position": [0, 9, 0],
            "components": [{"type": "ToolMineController", "toolMine": "pick_1"}]})");
    }

    // Loads level 3 (minimum 5 coins) with two placeholder blocks, a slot holding a tool when
    // `withTool`, and `items` (object JSON) in its grid.
    void Load(bool withTool, const std::string& items = "", bool withJoystick = true,
              bool withSession = true) {
        // The child is named Tool1 because Tool() looks it up by that path.
        const std::string tool =
            withTool ? R"(, "children": [{"name": "Tool1", "template": "tool"}])" : "";
        // The scene sets returnCoins to 4 so that start-up can be seen to reset it to 0. The text
        // in items follows the Field object after an added comma, so it must be one or more whole
        // objects separated by commas, with none at the end.
        content.Write("scenes/Level3.json", R"({"objects": [
            {"name": "Level", "components": [{"type": "LevelController", "currentLevel": 3,
                "priorityNextScene": "LevelART", "costTool": 1, "minMoney": 5, "returnCoins": 4,
                "generateCells": ["dirt"], "grid": "Level/Grid"}],
             "children": [{"name": "Grid",
                "components": [{"type": "GridController", "finishShowObject": ["Level/Grid/Decor"]}],
                "children": [
                    {"name": "Decor", "active": false},
                    {"name": "Slot1", "components": [{"type": "CellToolMineController",
                        "mountModel": "Level/Grid/Slot1/Mount"}],
                     "children": [{"name": "Mount")" +
                                                tool + R"(}]},
                    {"name": "Field", "field": {"step": [1, -1], "legend": {"?": "hole"},
                                               "rows": ["??"]}})" +
                                                (items.empty() ? "" : ", " + items) + R"(]}]},)" +
                                                Controllers(withJoystick) + "]}");
        // The order matters: the content is written before it is loaded, and the session begins
        // before the scene, since the level needs session data when it prepares itself in the
        // first frame.
        LoadContent();
        if (withSession) StartSession();
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Level3"));
    }

    void RunFor(double seconds) {
        // Whole frames are run, so the clock may pass the end by up to one Dt. The small tolerance
        // stops rounding in the summed frame times from adding one frame too many.
        const double end = engine.time().time + seconds;
        while (engine.time().time + 1e-9 < end) engine.Frame(Dt);
    }
    // Starts play as the play button does and returns the game time at that moment.
    double Play() {
        // Call this after the first Frame, as an unprepared level ignores OnLevelStart. The
        // returned time is the base from which the tests count the one-second checks.
        Level().OnLevelStart();
        Window("Game").SetActive(true);
        Window("Start").SetActive(false);
        return engine.time().time;
    }

    // These read Instance on each call, so after another scene load they give the new scene's
    // objects. They dereference it directly and need a loaded scene.
    LevelController& Level() { return *LevelController::Instance; }
    GameData& Session() { return *GameManager::Instance->GameData; }
    PlayerController& Player() { return *PlayerController::Instance; }
    engine::GameObject& Window(const std::string& name) {
        // The search goes through the UI's transform because it also finds inactive children,
        // while engine.Find passes over inactive objects.
        return engine.Find("UI")->transform().Find(name)->gameObject();
    }
    // Relies on engine.Find skipping inactive objects: a hidden joystick gives null just as a
    // missing one does.
    bool IsJoystickShown() { return engine.Find("Joystick") != nullptr; }
    // Null when the slot was loaded empty and also once the tool is switched off, so a test that
    // needs the tool after that must fetch the pointer first.
    ToolMineController* Tool() {
        engine::GameObject* tool = engine.Find("Level/Grid/Slot1/Mount/Tool1");
        return tool ? tool->GetComponent<ToolMineController>() : nullptr;
    }
    // The windows shown, in the scene's order.
    std::vector<std::string> ShownWindows() {
        std::vector<std::string> shown;
        // The Debug window is left out: it is active in the scene from the beginning and would
        // appear in every result.
        for (const char* name : {"Start", "Game", "Failed", "Win", "ToolUnlock"}) {
            if (Window(name).activeSelf()) shown.emplace_back(name);
        }
        return shown;
    }
    int Count(const std::string& id) const {
        return static_cast<int>(std::count(events.begin(), events.end(), id));
    }
    // Runs to just before `time`, where the level has not failed yet, then just past it.
    void ExpectLossAt(double time) {
        // With a loss due at 1.0 s, the first run stops at the first frame from 0.95 s on, which
        // is 0.967 s and still before the check. The next 0.1 s ends at about 1.067 s, just past
        // it. The margin of 0.05 has to stay larger than one frame of 0.033.
        RunFor(time - 0.05 - engine.time().time);
        EXPECT_EQ(Count("LevelFailed"), 0) << "failed before " << time;
        RunFor(0.1);
        EXPECT_EQ(Count("LevelFailed"), 1) << "not failed at " << time;
    }
    // Deleting both files first means that finding them later proves a new save, not the one from
    // start-up.
    void RemoveSaves() {
        std::filesystem::remove(DataFile("PlayerData.json"));
        std::filesystem::remove(DataFile("HighScoresData.json"));
    }
    bool AreBothFilesSaved() {
        return std::filesystem::exists(DataFile("PlayerData.json")) &&
               std::filesystem::exists(DataFile("HighScoresData.json"));
    }
    // The score of the player's newest leaderboard row; -1 when there is none.
    int PlayerRowScore() {
        for (const HighScoresItem& row : Session().HighScoresData.items) {
            if (row.name == HighScoresData::PlayerRowName) return row.coins;
        }
        return -1;
    }
    // Buys `count` tools the way the purchase button does.
    void BuyTools(int count) {
        // Only the money side of a purchase: the coins fall and returnCoins, the amount a loss
        // pays back, rises by the same sum. No tool is put in a slot.
        Session().PlayerData.SetCoins(Session().PlayerData.GetCoins() - count * Level().costTool);
        Level().returnCoins += static_cast<float>(count * Level().costTool);
    }

    std::vector<std::string> events;
};

// The session starts with 0 coins, so the 5 in the saved file shows that the top-up to minMoney
// comes before the save.
TEST_F(LevelLifecycleTest, StartUpPreparesTheLevelShowsTheStartWindowAndSaves) {
    engine::LogCapture log;
    Load(true);
    Session().LevelData.SetCoins(7);  // left over from an earlier level
    engine.Frame(Dt);

    EXPECT_EQ(engine.time().targetFrameRate, 30);
    EXPECT_FALSE(Level().IsActive());
    EXPECT_FALSE(Player().isActive);
    EXPECT_FALSE(IsJoystickShown());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Start"});
    EXPECT_EQ(Level().returnCoins, 0);
    EXPECT_EQ(Session().LevelData.GetCoins(), 0);
    EXPECT_EQ(Session().PlayerData.GetCurrentLevel(), 3);
    EXPECT_EQ(Session().LevelData.PriorityNextScene, "LevelART");
    for (CellController* block :
         engine.Find("Level/Grid/Field")->GetComponentsInChildren<CellController>()) {
        EXPECT_FALSE(block->IsPlaceholder());
    }
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":5,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})");
    EXPECT_TRUE(AreBothFilesSaved());
    EXPECT_EQ(log.Count("Level is Initialize!"), 1);
    // The start window is shown before "LevelInit", so it can fill its texts on it.
    const auto sceneComplete = std::find(events.begin(), events.end(), "SceneComplete");
    const auto levelInit = std::find(events.begin(), events.end(), "LevelInit");
    // Comparing positions also catches a missing event. Without SceneComplete the first iterator
    // is the end and cannot be smaller; a missing LevelInit would pass the first comparison, so it
    // is tested separately.
    EXPECT_TRUE(sceneComplete < levelInit && levelInit != events.end());
}

TEST_F(LevelLifecycleTest, TheMinimumCoinsAreToppedUpSilently) {
    struct Case {
        float coins;
        float expected;
    };
    // Below the minimum the coins are raised to exactly 5, even from 4.5. At 5 or above they stay
    // as they are, so 12 is not cut down.
    for (const Case& c : {Case{0, 5}, Case{4.5f, 5}, Case{5, 5}, Case{12, 12}}) {
        SCOPED_TRACE(c.coins);
        Load(false);
        Session().PlayerData.SetCoins(c.coins);
        // Cleared after SetCoins, so the count below covers the start-up frame alone.
        events.clear();
        engine.Frame(Dt);
        EXPECT_EQ(Session().PlayerData.GetCoins(), c.expected);
        EXPECT_EQ(Count("ChangedCoins"), 0);
    }
}

TEST_F(LevelLifecycleTest, PlayStartsTheFailureCheckAndALiveToolKeepsTheLevelGoing) {
    engine::LogCapture log;
    Load(true);
    engine.Frame(Dt);
    RemoveSaves();
    Play();
    EXPECT_TRUE(Level().IsActive());
    EXPECT_TRUE(Player().isActive);
    EXPECT_TRUE(IsJoystickShown());
    EXPECT_TRUE(AreBothFilesSaved());
    EXPECT_EQ(Count("LevelStart"), 1);
    EXPECT_EQ(log.Count("Level is Started!"), 1);
    // Five seconds take in several of the one-second checks, each of which finds the tool in the
    // slot still active.
    RunFor(5);
    EXPECT_EQ(Count("LevelFailed"), 0) << "no time limit while a tool is active";
    EXPECT_TRUE(Level().IsActive());
}

// Failure is looked for once a second, counted from the start of play. A tool lost at 0.3 s
// therefore ends the level at 1.0 s, neither at once nor a full second after the break.
TEST_F(LevelLifecycleTest, TheLossComesAtTheNextCheckNotWhenTheLastToolBreaks) {
    Load(true);
    engine.Frame(Dt);
    const double start = Play();
    RunFor(0.3);
    Tool()->gameObject().SetActive(false);  // the last tool breaks
    ExpectLossAt(start + 1);
}

TEST_F(LevelLifecycleTest, ALevelWithoutToolsFailsAtItsFirstCheck) {
    Load(false);
    engine.Frame(Dt);
    const double start = Play();
    ExpectLossAt(start + 1);
    EXPECT_NEAR(engine.time().time - start, 1, 0.1);
}

// Three tools take the coins from 20 to 17, and the loss adds the 3 back. The 9 coins in the purse
// are dropped; had they been paid in, the total would be 29.
TEST_F(LevelLifecycleTest, TheLossRefundsTheToolsForfeitsThePurseAndSaves) {
    Load(false);
    engine.Frame(Dt);
    // Set after the first frame, so the start-up top-up has no part in the sums.
    Session().PlayerData.SetCoins(20);
    BuyTools(3);
    Play();
    Session().LevelData.SetCoins(9);  // earned in the level, lost with it
    RemoveSaves();
    events.clear();
    RunFor(1.1);

    EXPECT_EQ(Count("LevelFailed"), 1);
    EXPECT_EQ(Count("ChangedCoins"), 1);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 20);
    EXPECT_EQ(Session().LevelData.GetCoins(), 0);
    EXPECT_EQ(PlayerRowScore(), 20) << "the player's coins, not the purse";
    EXPECT_FALSE(Level().IsActive());
    EXPECT_FALSE(Player().isActive);
    EXPECT_FALSE(IsJoystickShown());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Failed"});
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":20,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})");
    EXPECT_TRUE(AreBothFilesSaved());
    RunFor(3);
    EXPECT_EQ(Count("LevelFailed"), 1) << "the timer ended with the loss";
}

// Only the first item may delay the loss. The unlit creeper is still active and the chest is
// inactive but no creeper, and the level fails while both are still there.
TEST_F(LevelLifecycleTest, ACreeperThatWasSetOffHoldsTheLossUntilItIsGone) {
    Load(false, R"(
        {"name": "Creeper", "components": [{"type": "ItemController", "isCreeper": true}]},
        {"name": "Unlit", "components": [{"type": "ItemController", "isCreeper": true}]},
        {"name": "Chest", "components": [{"type": "ItemController", "isActive": false}]})");
    engine.Frame(Dt);
    engine.Find("Level/Grid/Creeper")->GetComponent<ItemController>()->isActive = false;
    const double start = Play();
    // The checks at 1, 2 and 3 s pass without a loss. The creeper goes at 3.5 s, so the check at 4
    // s is the first that can fail the level.
    RunFor(3.5);
    EXPECT_EQ(Count("LevelFailed"), 0) << "the set-off creeper is still counting down";
    engine.Find("Level/Grid/Creeper")->SetActive(false);  // it blew and switched itself off
    ExpectLossAt(start + 4);
}

TEST_F(LevelLifecycleTest, TheWinPaysThePurseInAfterTwoSecondsAndKeepsIt) {
    Load(true);
    engine.Frame(Dt);
    Session().PlayerData.SetCoins(15);
    Play();
    RunFor(0.5);
    Session().LevelData.SetCoins(40);
    RemoveSaves();
    events.clear();
    // Fetched before the win, because Tool() no longer finds the tool once it is hidden.
    ToolMineController* tool = Tool();
    Level().OnLevelWin();

    // Winning: the tools are hidden and the finish shown at once; the player is still active.
    EXPECT_FALSE(Level().IsActive());
    EXPECT_FALSE(tool->gameObject().activeSelf());
    EXPECT_TRUE(engine.Find("Level/Grid/Decor"));
    EXPECT_TRUE(Player().isActive);
    EXPECT_TRUE(IsJoystickShown());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Game"});
    RunFor(1.9);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 15);
    EXPECT_FALSE(AreBothFilesSaved());

    RunFor(0.2);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 55);
    EXPECT_EQ(Session().LevelData.GetCoins(), 40) << "the win window shows the purse";
    EXPECT_EQ(PlayerRowScore(), 55);
    EXPECT_EQ(Count("ChangedCoins"), 1);
    EXPECT_EQ(Count("LevelWin"), 1);
    EXPECT_FALSE(Player().isActive);
    EXPECT_FALSE(IsJoystickShown());
    EXPECT_EQ(ShownWindows(), std::vector<std::string>{"Win"});
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":55,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})");
    EXPECT_TRUE(AreBothFilesSaved());
    // No tool is active now, yet the pending check does nothing after a win.
    RunFor(3);
    EXPECT_EQ(Count("LevelFailed"), 0);
}

// A level left in play (the program closed or killed during the fall, or its scene replaced)
// ends for the coins as a loss does: what its tools cost comes back. The save made when play
// starts already holds the refunded coins, as no later save may come.
TEST_F(LevelLifecycleTest, ALevelLeftInPlayRefundsItsTools) {
    const std::string refunded =
        R"({"Coins":20,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})";
    Load(true);
    engine.Frame(Dt);
    Session().PlayerData.SetCoins(20);
    BuyTools(3);
    Play();
    RunFor(0.5);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 17) << "the coins shown in play are spent";
    EXPECT_EQ(ReadDataFile("PlayerData.json"), refunded);
    // A fresh PlayerData read from the file stands for the next run of the program after play was
    // cut short.
    PlayerData nextRun;
    nextRun.Load();
    EXPECT_EQ(nextRun.GetCoins(), 20);

    // Replaced during the fall: the level that follows starts with the refund, and only once.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level3"));
    engine.Frame(Dt);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 20);
    EXPECT_EQ(ReadDataFile("PlayerData.json"), refunded);
    // This time the level was never played before being replaced, so nothing is owed. A refund
    // kept from the earlier round would show as 23.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level3"));
    engine.Frame(Dt);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 20);
}

// A level that ends keeps no refund for later: a win keeps the tools paid for, and a loss pays
// them back once.
TEST_F(LevelLifecycleTest, TheEndOfALevelSavesItsOwnOutcomeOnly) {
    Load(true);
    engine.Frame(Dt);
    Session().PlayerData.SetCoins(20);
    BuyTools(3);
    Play();
    Session().LevelData.SetCoins(40);
    Level().OnLevelWin();
    RunFor(2.1);
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":57,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})");

    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level3"));
    engine.Frame(Dt);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 57);
    BuyTools(2);
    Play();
    Tool()->gameObject().SetActive(false);
    RunFor(1.1);
    // The events were not cleared, so a count of one also shows that the won level before it did
    // not fail.
    ASSERT_EQ(Count("LevelFailed"), 1);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Level3"));
    engine.Frame(Dt);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 57);
    EXPECT_EQ(ReadDataFile("PlayerData.json"),
              R"({"Coins":57,"Money":0,"Crystal":0,"CurrentLevel":3,"ShowTools":[]})");
}

// Coins past the int range enter the leaderboard as the largest score, at a loss and at a win.
TEST_F(LevelLifecycleTest, CoinsBeyondTheIntRangeScoreTheLargestInt) {
    Load(true);
    engine.Frame(Dt);
    Session().PlayerData.SetCoins(3e9f);
    Play();
    Level().OnLevelWin();
    RunFor(2.1);
    EXPECT_EQ(PlayerRowScore(), std::numeric_limits<int>::max());

    // The win's row already holds the largest int. Without clearing it, the last check could pass
    // on that old row.
    Session().HighScoresData.items.clear();
    Session().PlayerData.SetCoins(std::numeric_limits<float>::infinity());
    Level().OnLevelFailed();
    EXPECT_EQ(PlayerRowScore(), std::numeric_limits<int>::max());
}

// Without the joystick, preparation stops before it changes anything: no window, no save, and the
// coins stay at 0 where the top-up would give 5. A later OnLevelStart must then have no effect
// either.
TEST_F(LevelLifecycleTest, AnIncompleteBindingLeavesTheLevelUnprepared) {
    engine::LogCapture log;
    Load(true, "", false);
    engine.Frame(Dt);
    EXPECT_EQ(log.Count("Level Error: Nothing Joystick.Instance"), 1);
    EXPECT_TRUE(ShownWindows().empty());
    EXPECT_FALSE(AreBothFilesSaved());
    EXPECT_EQ(Count("LevelInit"), 0);
    EXPECT_EQ(Session().PlayerData.GetCoins(), 0);
    Level().OnLevelStart();
    RunFor(2);
    EXPECT_FALSE(Level().IsActive());
    EXPECT_EQ(Count("LevelStart") + Count("LevelFailed"), 0);
}

TEST_F(LevelLifecycleTest, ALevelWithoutSessionDataDoesNotTouchTheMissingData) {
    // Started directly, the scene is on its way to the loading scene; the level must not crash.
    Load(true, "", true, false);
    engine.Frame(Dt);
    EXPECT_TRUE(ShownWindows().empty());
    EXPECT_FALSE(AreBothFilesSaved());
    EXPECT_EQ(Count("LevelInit"), 0);
    Level().OnLevelStart();
    Level().OnLevelWin();
    // Long enough for both the one-second failure check and the two-second payout to have come
    // due, had either been started.
    RunFor(2.5);
    EXPECT_EQ(Count("LevelStart") + Count("LevelWin") + Count("LevelFailed"), 0);
    // The pick_1 record is in the content, yet without a session the lookup gives null.
    EXPECT_EQ(Level().GetTollMine(1), nullptr);
}

// A lookup returns the content's own record, so the tests compare pointers. A level that no record
// has gives null and one log line.
TEST_F(LevelLifecycleTest, ToolsComeFromTheFirstRecordOfTheLevelsFamily) {
    engine::LogCapture log;
    Load(false);
    engine.Frame(Dt);
    const ToolMineConfig* first = engine.content().FindRecord<ToolMineConfig>("pick_1");
    EXPECT_EQ(Level().GetTollMine(1), first);
    EXPECT_EQ(Level().GetTollMine(2), engine.content().FindRecord<ToolMineConfig>("pick_2"));
    EXPECT_EQ(Level().GetTollMine(5), nullptr);
    EXPECT_EQ(log.Count("Level: no tool of family 0 at level 5"), 1);

    // The spawned tool is of level 1 and has no parent, so it is not yet in a slot.
    ToolMineController* tool = Level().SpawnNewToolMine();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->toolMine, first);
    EXPECT_EQ(tool->transform().parent(), nullptr);
    EXPECT_EQ(tool->transform().position(), engine::Vec3(0, 9, 0)) << "the template's own place";
}

}  // namespace
}  // namespace game
