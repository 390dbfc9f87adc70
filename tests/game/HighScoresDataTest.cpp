// The leaderboard: generated opponents, placement of new rows with ties and the last place,
// the file's round trip, and recovery from a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/RandomNameGenerator.h"
#include "engine/storage/Storage.h"
#include "fixtures/GameTest.h"
#include "game/data/HighScoresData.h"

namespace game {

void PrintTo(const HighScoresItem& row, std::ostream* out) {
    *out << "{" << row.id << ", \"" << row.name << "\", " << row.coins << "}";
}

namespace {

int OpponentScore(int place) {
    return 1 + (11 - place) * 999999;
}

class HighScoresDataTest : public fixtures::GameTest {
  protected:
    HighScoresDataTest() {
        names = engine.CreateObject("Names")->AddComponent<engine::RandomNameGenerator>();
        board.Generate(names);
    }
    engine::Ref<engine::RandomNameGenerator> names;
    HighScoresData board;
};

TEST_F(HighScoresDataTest, GenerateGivesTenOpponentsWithEvenlySpacedScores) {
    ASSERT_EQ(board.items.size(), 10u);
    for (int place = 1; place <= 10; ++place) {
        const HighScoresItem& row = board.items[place - 1];
        EXPECT_EQ(row.id, place);
        EXPECT_EQ(row.coins, OpponentScore(place));
        EXPECT_FALSE(row.name.empty());
        EXPECT_NE(row.name, "Your");
    }
    EXPECT_EQ(board.items[9].coins, 1000000);
    EXPECT_EQ(board.items[0].coins, 10 * 999999 + 1);
}

TEST_F(HighScoresDataTest, TheFirstNameDrawnGoesToTheLastPlace) {
    engine.random().Seed(7);
    board.Generate(names);
    engine.random().Seed(7);
    EXPECT_EQ(board.items[9].name, names->GenerateName());
    EXPECT_EQ(board.items[8].name, names->GenerateName());
}

TEST_F(HighScoresDataTest, WithoutAGeneratorTheBoardStaysEmpty) {
    board.Generate({});
    EXPECT_TRUE(board.items.empty());
    engine.Destroy(&names->gameObject());
    engine.Frame(0.01f);
    ASSERT_FALSE(names);
    board.items = {{1, "x", 5}};
    board.Generate(names);
    EXPECT_TRUE(board.items.empty());
}

TEST_F(HighScoresDataTest, NewRowsTakeTheirPlaceAndTiesGoBelowThem) {
    board.AddScore(250);
    board.AddScore(300);
    board.AddScore(300);
    ASSERT_EQ(board.items.size(), 13u);
    for (int place = 1; place <= 10; ++place) {
        EXPECT_EQ(board.items[place - 1].coins, OpponentScore(place));
    }
    const std::vector<HighScoresItem> tail(board.items.begin() + 10, board.items.end());
    EXPECT_EQ(tail, (std::vector<HighScoresItem>{
                        {11, "Your", 300}, {12, "Your", 300}, {13, "Your", 250}}));
}

TEST_F(HighScoresDataTest, PlacementAmongTheOpponents) {
    struct Case {
        int score;
        int place;  // of the new row
    };
    for (const Case& c :
         {Case{1000000, 10}, Case{OpponentScore(6) + 1, 6}, Case{OpponentScore(1) - 1, 2},
          Case{OpponentScore(1), 1}, Case{2147483647, 1}, Case{-5, 11}}) {
        SCOPED_TRACE(c.score);
        board.Generate(names);
        const std::vector<HighScoresItem> before = board.items;
        board.AddScore(c.score);
        ASSERT_EQ(board.items.size(), 11u);
        EXPECT_EQ(board.items[c.place - 1], (HighScoresItem{c.place, "Your", c.score}));
        // Rows above keep their places; rows below move down one place, in order.
        for (int i = 0; i < 11; ++i) {
            if (i == c.place - 1) continue;
            const HighScoresItem& old = before[i < c.place - 1 ? i : i - 1];
            EXPECT_EQ(board.items[i], (HighScoresItem{i + 1, old.name, old.coins})) << i;
        }
    }
}

TEST_F(HighScoresDataTest, AnEmptyBoardGivesTheFirstRowPlaceOne) {
    board.items.clear();
    board.AddScore(0);
    EXPECT_EQ(board.items, (std::vector<HighScoresItem>{{1, "Your", 0}}));
}

TEST_F(HighScoresDataTest, RowsPastTheLastPlaceAreDropped) {
    board.items.clear();
    for (int place = 1; place <= 10000; ++place) board.items.push_back({place, "n", 20000 - place});
    board.AddScore(15000);  // ties with place 5000 and takes it, pushing that row's tail down
    ASSERT_EQ(board.items.size(), 10000u);
    EXPECT_EQ(board.items[4999], (HighScoresItem{5000, "Your", 15000}));
    EXPECT_EQ(board.items[5000], (HighScoresItem{5001, "n", 15000}));
    EXPECT_EQ(board.items.back(), (HighScoresItem{10000, "n", 20000 - 9999}));

    // With the rows above already at the last place, the new row shares it and nothing follows.
    board.items = {{10000, "top", 50}, {10001, "low", 1}};
    board.AddScore(10);
    EXPECT_EQ(board.items, (std::vector<HighScoresItem>{{10000, "top", 50}, {10000, "Your", 10}}));
}

// A board read from a file may hold its rows in any order: they are ranked by place first, rows
// of one place in their stored order, and the rows above the new score keep their places.
TEST_F(HighScoresDataTest, AddScoreRanksAnUnsortedListByPlaceFirst) {
    struct Case {
        std::vector<HighScoresItem> rows;
        int score;
        std::vector<HighScoresItem> ranked;
    };
    const Case cases[] = {
        {{{3, "c", 10}, {1, "a", 30}, {2, "b", 20}, {2, "b2", 15}},
         17,
         {{1, "a", 30}, {2, "b", 20}, {3, "Your", 17}, {4, "b2", 15}, {5, "c", 10}}},
        // Coins out of place order: the higher scores go above, each group in place order.
        {{{1, "a", 10}, {2, "b", 30}, {3, "c", 5}, {4, "d", 40}, {4, "e", 10}},
         20,
         {{2, "b", 30}, {4, "d", 40}, {5, "Your", 20}, {6, "a", 10}, {7, "c", 5}, {8, "e", 10}}},
        {{{2, "b", 7}, {2, "a", 7}, {1, "c", 7}},
         7,
         {{1, "Your", 7}, {2, "c", 7}, {3, "b", 7}, {4, "a", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        board.items = c.rows;
        board.AddScore(c.score);
        EXPECT_EQ(board.items, c.ranked);
    }
}

TEST_F(HighScoresDataTest, SaveAndLoadGiveBackTheSameRows) {
    board.AddScore(250);
    ASSERT_TRUE(board.Save());
    const std::string text = *ReadDataFile("HighScoresData.json");
    EXPECT_EQ(text.rfind(R"({"items":[{"id":1,"name":")", 0), 0u) << text;
    EXPECT_NE(text.find(R"({"id":11,"name":"Your","coins":250}]})"), std::string::npos) << text;

    HighScoresData loaded;
    loaded.Load({});
    EXPECT_EQ(loaded.items, board.items);
}

TEST_F(HighScoresDataTest, AnEmptyListIsLoadedAsItIsAndNotRegenerated) {
    WriteDataFile("HighScoresData.json", R"({"items":[]})");
    board.Load(names);
    EXPECT_TRUE(board.items.empty());
}

TEST_F(HighScoresDataTest, NoFileOrNoRowListGenerates) {
    board.items.clear();
    board.Load(names);
    EXPECT_EQ(board.items.size(), 10u);
    EXPECT_FALSE(std::filesystem::exists(DataFile("HighScoresData.json")));

    WriteDataFile("HighScoresData.json", R"({"rows": [{"id": 1}]})");
    board.items.clear();
    board.Load(names);
    EXPECT_EQ(board.items.size(), 10u);
}

TEST_F(HighScoresDataTest, RowsWithMissingKeysKeepDefaults) {
    WriteDataFile("HighScoresData.json", R"({"items":[{"name":"Ann","extra":1},{"id":2.0}]})");
    board.Load(names);
    EXPECT_EQ(board.items, (std::vector<HighScoresItem>{{0, "Ann", 0}, {2, "", 0}}));
}

// Names from the file are cut, at a character's boundary, to what a row of the table can show:
// twelve names of a mebibyte each neither stall the table nor run over its panel.
TEST_F(HighScoresDataTest, LongNamesAreCutWhenRead) {
    std::string text = R"({"items":[{"id":1,"name":"Ann","coins":3})";
    for (int row = 2; row <= 12; ++row) {
        text += R"(,{"id":)" + std::to_string(row) + R"(,"name":")" + std::string(1 << 20, 'W') +
                R"(","coins":2})";
    }
    std::string accented;
    for (int i = 0; i < 40; ++i) accented += "\u00e9";  // é, two bytes in UTF-8
    text += R"(,{"id":13,"name":")" + accented + R"(","coins":1}]})";
    WriteDataFile("HighScoresData.json", text);
    board.Load(names);
    ASSERT_EQ(board.items.size(), 13u);
    EXPECT_EQ(board.items[0].name, "Ann");
    for (int row = 1; row < 12; ++row) {
        EXPECT_EQ(board.items[row].name, std::string(HighScoresItem::MaxNameLength, 'W'));
    }
    std::string cut;
    for (size_t i = 0; i < HighScoresItem::MaxNameLength; ++i) cut += "\xc3\xa9";
    EXPECT_EQ(board.items[12].name, cut);
}

// A board the game writes must stay one it reads back: past LastPlace rows the lowest-placed of
// the player's earlier rows make room (the table has no use for them), then other rows, and the
// log says so. Each name is at most MaxNameLength characters, so the file stays far below the cap.
TEST_F(HighScoresDataTest, TheBoardItWritesStaysReadable) {
    board.items.clear();
    for (int place = 1; place <= HighScoresData::LastPlace; ++place) {
        board.items.push_back({place, place % 2 ? "Your" : "n", 30000 - place});
    }
    const std::vector<HighScoresItem> before = board.items;
    engine::LogCapture log;
    board.AddScore(1);  // below every row: it shares the last place
    ASSERT_EQ(board.items.size(), static_cast<size_t>(HighScoresData::LastPlace));
    EXPECT_EQ(board.items.back(), (HighScoresItem{HighScoresData::LastPlace, "Your", 1}));
    EXPECT_EQ(std::vector<HighScoresItem>(board.items.begin(), board.items.end() - 2),
              std::vector<HighScoresItem>(before.begin(), before.end() - 2));
    EXPECT_EQ(board.items.end()[-2], before.end()[-1]) << "the row at 9999, \"Your\", went";
    EXPECT_EQ(log.Count("leaderboard: dropped 1 of the player's earlier rows"), 1);

    // A board from elsewhere with twice as many rows, none of them the player's.
    board.items.clear();
    for (int place = 1; place <= 2 * HighScoresData::LastPlace; ++place) {
        board.items.push_back({place, "n", 1000000 - place});
    }
    log.Clear();
    board.AddScore(1);
    ASSERT_EQ(board.items.size(), static_cast<size_t>(HighScoresData::LastPlace));
    EXPECT_EQ(board.items.end()[-2], (HighScoresItem{9999, "n", 1000000 - 9999}));
    EXPECT_EQ(board.items.back(), (HighScoresItem{HighScoresData::LastPlace, "Your", 1}));
    EXPECT_EQ(log.Count("leaderboard: dropped 0 of the player's earlier rows and 10001 other"), 1);

    // The largest board there can be, with the longest names in their longest spelling.
    const std::string name(HighScoresItem::MaxNameLength, '\x01');  // written as \u0001
    for (HighScoresItem& row : board.items) row = {row.id, name, -2147483647 - 1};
    board.AddScore(-2147483647 - 1);
    ASSERT_TRUE(board.Save());
    EXPECT_LT(std::filesystem::file_size(HighScoresData::FilePath()),
              engine::Storage::MaxReadBytes / 8);
    HighScoresData loaded;
    loaded.Load(names);
    EXPECT_EQ(loaded.items, board.items);
}

TEST_F(HighScoresDataTest, DamagedFileIsKeptAsideWithAWarningAndRegenerated) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"empty", "", "not JSON"},
        {"truncated", R"({"items":[{"id":1,"name":"Ann","co)", "not JSON"},
        {"items not a list", R"({"items": 5})", "/items: expected a list"},
        {"row not an object", R"({"items": [3]})", "/items/0"},
        {"name not a text", R"({"items": [{"id": 1, "name": 7, "coins": 2}]})", "/items/0/name"},
        {"fractional score", R"({"items": [{"id": 1, "coins": 2.5}]})", "/items/0/coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(DataFile("HighScoresData.json.bad"));
        WriteDataFile("HighScoresData.json", c.text);
        board.items.clear();
        engine::LogCapture log;
        board.Load(names);
        EXPECT_EQ(board.items.size(), 10u);
        EXPECT_EQ(ReadDataFile("HighScoresData.json.bad"), c.text);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(DataFile("HighScoresData.json").string()),
                  std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace game
