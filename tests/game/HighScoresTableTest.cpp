// The leaderboard excerpt of the result windows: which rows fill its six slots for the player's
// place, the look of the player's row, and a failed lookup that leaves every label as it was.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "fixtures/GameTest.h"
#include "game/core/DontDestroyGameData.h"
#include "game/core/GameData.h"
#include "game/core/ObjectExtension.h"
#include "game/ui/UIHighScoresTable.h"

namespace game {
namespace {

constexpr float Dt = 1.0f / 30.0f;
// The order matters: AllShown reads the rows in it, so index 3 of its result is "Your" and indexes
// 4 and 5 are the rows below. The same strings name the scene objects and the table's fields.
const char* const RowNames[] = {"Top1", "Top2", "Top3", "Your", "Low1", "Low2"};

// Text "old", size 40 and white are the starting look that later tests compare against to tell a
// touched label from an untouched one.
std::string Label(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "text": "old",
        "fontSize": 40, "color": [1, 1, 1, 1]}]})";
}

// The label paths start at the scene's root, for example "Table/Top1/Place", so a row resolves its
// labels only as a child of "Table", where the constructor puts it.
std::string Row(const std::string& name) {
    const std::string path = "Table/" + name + "/";
    return R"({"name": ")" + name + R"(", "components": [{"type": "UITableItem", "Place": ")" +
           path + R"(Place", "Name": ")" + path + R"(Name", "Score": ")" + path +
           R"(Score"}], "children": [)" + Label("Place") + ", " + Label("Name") + ", " +
           Label("Score") + "]}";
}

// A level's controllers and a table, not yet enabled, whose six rows show "old" until it is
// enabled.
class HighScoresTableTest : public fixtures::GameTest {
  protected:
    // The steps depend on their order: the scene file is written before LoadContent, and the
    // session object exists before the scene with the table is loaded. The table is disabled in
    // the file, so its labels stay "old" until ShowTable enables it.
    HighScoresTableTest() {
        std::string rows;
        std::string fields;
        for (const char* name : RowNames) {
            // Only rows after the first get a leading comma, since they open the "children" list.
            // Each field gets one, because the fields follow "enabled": false.
            rows += std::string(rows.empty() ? "" : ", ") + Row(name);
            fields += std::string(", \"") + name + "\": \"Table/" + name + "\"";
        }
        content.Write("scenes/Table.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "Level", "components": [{"type": "LevelController", "enabled": false}]},
            {"name": "Player", "components": [{"type": "PlayerController"}]},
            {"name": "Camera", "components": [{"type": "CameraController"}]},
            {"name": "Joystick", "components": [{"type": "Joystick"}]},
            {"name": "UI", "components": [{"type": "UIManager"}]},
            {"name": "Table",
             "components": [{"type": "UIHighScoresTable", "enabled": false)" +
                                               fields + R"(}], "children": [)" + rows + "]}]}");
        LoadContent();
        engine::GameObject* holder = engine.CreateObject("Session");
        // A borrowed pointer into the component's data: it is valid only while the holder object
        // lives.
        session = holder->AddComponent<DontDestroyGameData>()->GameData.get();
        // Must come before LoadSceneNow, so that the holder outlives the scene change and
        // `session` stays valid.
        ObjectExtension::DontDestroyOnLoad(holder);
        EXPECT_TRUE(engine.scenes().LoadSceneNow("Table"));
        engine.Frame(Dt);
    }
    // The saved objects are kept through static calls rather than in a member of this fixture, so
    // they are destroyed here. An entry may already be empty, hence the test before the call.
    ~HighScoresTableTest() override {
        for (const auto& object : ObjectExtension::GetSavedObjects()) {
            if (object) ObjectExtension::Destory(object.Get());
        }
    }

    // Ten opponents at places 1 to 10 scoring 10000, 9000, ... 1000.
    void TenOpponents() {
        session->HighScoresData.items.clear();
        for (int place = 1; place <= 10; ++place) {
            session->HighScoresData.items.push_back(
                {place, "Opponent" + std::to_string(place), 11000 - 1000 * place});
        }
    }
    // The player ends a level with `coins`: the leaderboard gets the row, as the level does.
    void EndLevel(int coins) {
        // Both halves are needed: the table takes the player's coins from PlayerData and looks for
        // a leaderboard row with that score. After several calls the last one decides which row is
        // the player's.
        session->PlayerData.SetCoins(static_cast<float>(coins));
        session->HighScoresData.AddScore(coins);
    }
    // Enables the table as a result window's showing does.
    void ShowTable() {
        auto* table = engine.Find("Table")->GetComponent<UIHighScoresTable>();
        // Switching off first makes the next line a real change from disabled to enabled, also
        // when the table was already shown earlier in the same test.
        table->SetEnabled(false);
        table->SetEnabled(true);
    }

    // Both lookups are dereferenced directly, so `row` must be one of RowNames and `label` one of
    // "Place", "Name" or "Score".
    engine::Text& LabelOf(const std::string& row, const std::string& label) {
        return *engine.Find("Table/" + row + "/" + label)->GetComponent<engine::Text>();
    }
    // A row's place, name and score joined by " | ".
    std::string Shown(const std::string& row) {
        return LabelOf(row, "Place").text + " | " + LabelOf(row, "Name").text + " | " +
               LabelOf(row, "Score").text;
    }
    std::vector<std::string> AllShown() {
        std::vector<std::string> shown;
        for (const char* name : RowNames) shown.push_back(Shown(name));
        return shown;
    }

    GameData* session = nullptr;
    using Rows = std::vector<std::string>;
};

TEST_F(HighScoresTableTest, ThePlayerBelowAllTenOpponentsShowsNoRowsBelow) {
    TenOpponents();
    // 500 is less than the tenth opponent's 1000, so the new row gets place 11 and is the last.
    // Both slots below it have no row to show and are filled with dashes.
    EndLevel(500);
    ShowTable();
    EXPECT_EQ(AllShown(),
              (Rows{"1 | Opponent1 | 10000", "2 | Opponent2 | 9000", "3 | Opponent3 | 8000",
                    "11 | Your | 500", "----- | ----- | -----", "----- | ----- | -----"}));
}

TEST_F(HighScoresTableTest, TheTwoRowsBelowThePlayerFollowItsRow) {
    struct Case {
        const char* what;
        std::vector<int> levelEnds;  // the player's results, one level after another
        Rows shownFromYour;          // Your, Low1, Low2
    };
    // In the first case 500 goes to place 11, then 6500 falls between Opponent4's 7000 and
    // Opponent5's 6000: it takes place 5 and Opponent5 moves to 6. In the second, 800 takes place
    // 11 from the earlier 500, which moves to 12. In the third, 1500 falls between 2000 and 1000
    // and pushes Opponent10 to place 11.
    const Case cases[] = {
        {"5th of 12: places 6 and 7 below",
         {500, 6500},
         {"5 | Your | 6500", "6 | Opponent5 | 6000", "7 | Opponent6 | 5000"}},
        {"an earlier result stays in the list as an ordinary row",
         {500, 800},
         {"11 | Your | 800", "12 | Your | 500", "----- | ----- | -----"}},
        {"exactly one row below",
         {1500},
         {"10 | Your | 1500", "11 | Opponent10 | 1000", "----- | ----- | -----"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TenOpponents();
        for (int coins : c.levelEnds) EndLevel(coins);
        ShowTable();
        const Rows all = AllShown();
        // Skips the three top slots and compares from "Your" on.
        EXPECT_EQ(Rows(all.begin() + 3, all.begin() + 3 + c.shownFromYour.size()), c.shownFromYour);
    }
}

TEST_F(HighScoresTableTest, APlayerAmongTheBestIsShownInItsTopSlotAndAgainAsYour) {
    TenOpponents();
    // 9500 falls between 10000 and 9000, so the player is second. The top slots show the first
    // three rows whoever owns them, and the "Your" slot repeats the player's row with the two that
    // follow it.
    EndLevel(9500);
    ShowTable();
    EXPECT_EQ(Shown("Top2"), "2 | Your | 9500");
    EXPECT_EQ(Shown("Your"), "2 | Your | 9500");
    EXPECT_EQ(Shown("Low1"), "3 | Opponent2 | 9000");
    EXPECT_EQ(Shown("Low2"), "4 | Opponent3 | 8000");
}

TEST_F(HighScoresTableTest, TheFirstRowWithThePlayersScoreIsTakenEvenWhenItIsNotThePlayers) {
    TenOpponents();
    // Rows written by hand: an opponent ahead of the player with the same score.
    session->HighScoresData.items.push_back({11, "Your", 1000});
    // Coins are set without AddScore, which would put a new row above an older one with the same
    // score. Here Opponent10 at place 10 also has 1000 and comes first, so the lookup stops there
    // and the real player's row lands in the slot below.
    session->PlayerData.SetCoins(1000);
    ShowTable();
    EXPECT_EQ(Shown("Your"), "10 | Opponent10 | 1000");
    EXPECT_EQ(Shown("Low1"), "11 | Your | 1000");
}

TEST_F(HighScoresTableTest, RowsAreShownInPlaceOrderAndRowsSharingAPlaceInTheirStoredOrder) {
    // Rows written by hand, out of place order, two of them sharing the second place.
    session->HighScoresData.items = {
        {3, "Third", 800}, {1, "First", 1000}, {2, "SecondA", 900}, {2, "SecondB", 900}};
    session->HighScoresData.items.push_back({4, "Your", 500});
    // Ranked, the rows are First, SecondA, SecondB, Third, Your. The top slots take the first
    // three rows, not places 1 to 3, so Third appears nowhere although its place is 3.
    session->PlayerData.SetCoins(500);
    ShowTable();
    EXPECT_EQ(AllShown(),
              (Rows{"1 | First | 1000", "2 | SecondA | 900", "2 | SecondB | 900", "4 | Your | 500",
                    "----- | ----- | -----", "----- | ----- | -----"}));
}

// The level stores the player's coins as a whole score held within the int range; the table
// finds the row by that stored score, also for coins that are not a whole int.
TEST_F(HighScoresTableTest, ThePlayersRowIsFoundByTheScoreTheLevelStored) {
    struct Case {
        float coins;
        const char* your;
    };
    // 3e9 and infinity exceed the largest int and are held at 2147483647, which beats every
    // opponent. 1500.75 loses its fraction and, as 1500, ranks between 2000 and 1000 at place 10.
    const Case cases[] = {
        {3e9f, "1 | Your | 2147483647"},
        {std::numeric_limits<float>::infinity(), "1 | Your | 2147483647"},
        {1500.75f, "10 | Your | 1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        TenOpponents();
        session->PlayerData.SetCoins(c.coins);
        // EndLevel takes an int and could not carry these values, so the float goes to PlayerData
        // and the row gets the score derived from it. The table has to arrive at the same whole
        // number, or it finds no row.
        session->HighScoresData.AddScore(session->PlayerData.GetCoinsScore());
        ShowTable();
        EXPECT_EQ(Shown("Your"), c.your);
    }
}

TEST_F(HighScoresTableTest, ThePlayersRowTurnsGreenAndGrowsAtEachShowingTheOthersKeepTheirLook) {
    TenOpponents();
    EndLevel(500);
    ShowTable();
    // The second showing makes growth visible as a sum: two showings take the font from 40 to 60,
    // and the size does not start again from 40.
    ShowTable();
    for (const char* label : {"Place", "Name", "Score"}) {
        const engine::Text& your = LabelOf("Your", label);
        EXPECT_EQ(your.fontSize, 60) << label;
        EXPECT_EQ(your.color, (engine::Color{0, 1, 0, 1})) << label;
        const engine::Text& top = LabelOf("Top1", label);
        EXPECT_EQ(top.fontSize, 40) << label;
        EXPECT_EQ(top.color, (engine::Color{1, 1, 1, 1})) << label;
    }
}

TEST_F(HighScoresTableTest, AFailedLookupIsLoggedAndLeavesEveryLabelAsItWas) {
    struct Case {
        const char* what;
        std::vector<HighScoresItem> rows;
        float coins;
        const char* error;
    };
    // The first list does hold a row scoring 70, so only its length makes it fail. The second is
    // long enough but has no match, and its message gives the coins with their fraction, 12.5, not
    // as a whole score.
    const Case cases[] = {
        {"fewer than three rows",
         {{1, "Your", 70}, {2, "Opponent", 60}},
         70,
         "Table: the leaderboard has 2 rows, fewer than the three the table shows"},
        {"no row with the player's score",
         {{1, "A", 90}, {2, "B", 80}, {3, "C", 70}},
         12.5f,
         "Table: no leaderboard row scores the player's 12.5 coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->HighScoresData.items = c.rows;
        session->PlayerData.SetCoins(c.coins);
        // Created anew for each case just before the showing, so the count covers this case's
        // messages only.
        engine::LogCapture log;
        ShowTable();
        EXPECT_EQ(log.Count(c.error), 1);
        // The labels are not reset between cases, so "old" in the second case also depends on the
        // first having written nothing. The unchanged font size shows that the player's row is not
        // restyled before the lookup has succeeded.
        for (const char* row : RowNames) EXPECT_EQ(Shown(row), "old | old | old") << row;
        EXPECT_EQ(LabelOf("Your", "Name").fontSize, 40);
    }
}

}  // namespace
}  // namespace game
