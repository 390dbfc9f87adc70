// The balance run of the program on levels whose outcome is known: one always won, one won only
// with merges (a stone row that the first tool cannot break), one never won (a wall across the
// field). Its counting, the campaign's tries, the files it writes and the faults it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BalanceReport.h"
#include "fixtures/DataFiles.h"
#include "fixtures/RunPickfall.h"

namespace {

namespace fs = std::filesystem;
using app::BalanceGame;
using app::BalanceReport;

constexpr int FieldRows = 14;  // as deep as the shipped first level, so the follow is the same

// Applies `change` to every object of a scene, its children included.
template <class F>
void EachObject(nlohmann::json& node, const F& change) {
    // The scene itself lists its objects under "objects", and each object lists its own under
    // "children", so one loop serves both levels of the recursion.
    for (const char* key : {"objects", "children"}) {
        if (!node.contains(key)) continue;
        for (nlohmann::json& object : node[key]) {
            // The change comes before the descent, so children that it adds or replaces are
            // visited too.
            change(object);
            EachObject(object, change);
        }
    }
}

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Each test works on its own temporary copy of the content, cut down to three known levels, and
// runs the program from a separate folder beside it. SetUp rebuilds everything, so a test may
// change the level count or block the output folder without touching the shipped content or the
// next test.
class BalanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time apart. Tests within one
        // process share the path, so whatever is left there is cleared first.
        root = fs::temp_directory_path() / ("pickfall-balance-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "run");
        fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", root / "content",
                 fs::copy_options::recursive);
        // Only the three levels written here: the shipped ones beyond them go.
        for (int level = 4; fs::exists(root / "content/scenes" / LevelFile(level)); ++level) {
            fs::remove(root / "content/scenes" / LevelFile(level));
        }
        // Each string is one row, top to bottom, seven characters wide including the side walls.
        // Level 2 starts with 4 coins instead of 2, because its stone row gives way only to merged
        // tools.
        WriteLevel(1, {"W  H  W", "WFFFFFW"}, 2);
        WriteLevel(2, {"WSSSSSW", "W  H  W", "WFFFFFW"}, 4);
        WriteLevel(3, {"WWWWWWW", "W  H  W", "WFFFFFW"}, 2);
        // The configured count has to match the scenes left on disk. With a higher one the program
        // reports content faults and plays nothing, as the faults test shows.
        SetLevelCount(3);
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string LevelFile(int number) { return "Level" + std::to_string(number) + ".json"; }

    // A level made from the shipped first level: its settings, and the given bottom rows of the
    // field under empty ones.
    void WriteLevel(int number, std::vector<std::string> rows, int minMoney) {
        // The template is read from the source tree, not from the copy, because writing level 1
        // replaces the copy's Level1.json and levels 2 and 3 would otherwise start from that.
        nlohmann::json scene = nlohmann::json::parse(
            fixtures::ReadFile(fs::path(PICKFALL_SOURCE_DIR) / "content/scenes/Level1.json"));
        // Two given rows get 12 empty ones above them, three get 11. More than FieldRows rows must
        // not be passed: the subtraction is unsigned and would wrap to a huge count.
        rows.insert(rows.begin(), FieldRows - rows.size(), "W     W");
        EachObject(scene, [&](nlohmann::json& object) {
            if (object.contains("field")) object["field"]["rows"] = rows;
            if (object.contains("components")) {
                for (nlohmann::json& component : object["components"]) {
                    // The default value lets a component without a "type" be skipped instead of
                    // throwing.
                    if (component.value("type", "") != "LevelController") continue;
                    component["currentLevel"] = number;
                    component["minMoney"] = minMoney;
                    component["costTool"] = 1;
                }
            }
        });
        // The temporary stream is closed at the end of the statement, so the scene is fully on
        // disk before the program is started.
        std::ofstream(root / "content/scenes" / ("Level" + std::to_string(number) + ".json"))
            << scene.dump(1);
    }
    void SetLevelCount(int count) {
        const fs::path file = root / "content/config/loading.json";
        // The file has to be parsed before the stream below opens it, since opening it for writing
        // empties it.
        nlohmann::json loading = nlohmann::json::parse(fixtures::ReadFile(file));
        loading["MaxLevels"] = count;
        std::ofstream(file) << loading.dump(1);
    }
    // The program is started from the run folder because it writes its balance folder relative to
    // the working directory; Report() reads it from there. The paths are quoted for the shell.
    fixtures::ProgramRun Balance(const std::string& args) {
        return fixtures::RunPickfall("--content '" + (root / "content").string() + "' " + args,
                                     "cd '" + (root / "run").string() + "' &&");
    }
    std::string Report() const { return fixtures::ReadFile(root / "run/balance/report.md"); }

    fs::path root;
};

TEST_F(BalanceTest, CountsWinsWithAndWithoutMergesAndTheCampaignsTries) {
    const fixtures::ProgramRun run = Balance("--balance 3");
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string report = Report();
    // Level, won with merges, won without; the campaign's tries in the last column.
    EXPECT_NE(report.find("| 1 | 100% | 100% |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 2 | 100% | 0% |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 3 | 0% | 0% |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 100 |"), std::string::npos) << report;
    // The 100 tries at level 3 leave two for the levels before it, one each for levels 1 and 2.
    EXPECT_NE(
        report.find("the campaign gave up at level 3 after 100 tries there, 102 tries in all"),
        std::string::npos)
        << report;
    // Over all levels, 6 of the 9 games with merges are won (levels 1 and 2) and 3 of the 9
    // without (level 1 only).
    EXPECT_NE(report.find("won 66.7% with merges and 33.3% without"), std::string::npos);
    EXPECT_NE(report.find("Lost at the frame cap or by a failed process: none."),
              std::string::npos);

    const std::string chart = fixtures::ReadFile(root / "run/balance/chart.svg");
    EXPECT_TRUE(chart.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\"")) << chart;
    // The enclosing angle brackets make the label match only as the whole text of an element, not
    // as part of a longer one.
    for (const char* label : {"Level", "Win rate (%)", "Median purse at a win (coins)"}) {
        EXPECT_NE(chart.find(std::string(">") + label + "<"), std::string::npos) << label;
    }
    // The background, the legend's two keys and two bars a level; a purse point a level with a
    // win, the never-won third level having none.
    EXPECT_EQ(Count(chart, "<rect"), 3 + 2 * 3);
    EXPECT_EQ(Count(chart, "<circle"), 2);
    EXPECT_NE(report.find("| 3 | 0% | 0% | - |"), std::string::npos) << report;
    // Three levels with three seeds, each played with and without merges, make 18 games; the
    // campaign counts as one more.
    EXPECT_NE(run.log.find("balance: 19/19 games played"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("wrote " + (root / "run/balance/report.md").string() + " and " +
                           (root / "run/balance/chart.svg").string()),
              std::string::npos)
        << run.log;
}

TEST_F(BalanceTest, ARangeMeasuresItsLevelsAndTheCampaignStopsAtItsLast) {
    const fixtures::ProgramRun run = Balance("--balance 2 --levels 2-2");
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string report = Report();
    // The leading line break ties the match to the first column, as a bare "| 1 |" could also come
    // from another column of level 2's row.
    EXPECT_EQ(report.find("\n| 1 |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 2 | 100% | 0% |"), std::string::npos) << report;
    EXPECT_EQ(report.find("\n| 3 |"), std::string::npos) << report;
    EXPECT_NE(report.find("the campaign won level 2 after 2 tries in all"), std::string::npos)
        << report;
}

// Thirty frames are too few to finish the level. Capped games lower the win rate but do not fail
// the run, so the status stays 0, and the campaign does not count its capped try.
TEST_F(BalanceTest, GamesThatReachTheFrameCapAreLostAndNamed) {
    const fixtures::ProgramRun run = Balance("--balance 2 --levels 1-1 --frames 30");
    ASSERT_EQ(run.status, 0) << run.log;
    const std::string report = Report();
    EXPECT_NE(report.find("| 1 | 0% | 0% |"), std::string::npos) << report;
    for (const char* game : {"Level 1, seed 1, with merges", "Level 1, seed 2, without merges"}) {
        EXPECT_NE(report.find(std::string("- ") + game + ": reached the frame cap"),
                  std::string::npos)
            << report;
    }
    EXPECT_NE(report.find("gave up at level 1 after 0 tries there (a try reached the frame cap)"),
              std::string::npos)
        << report;
}

// Plays seed 1 once through the balance run and once as an ordinary headless autoplay run, then
// compares the purses. This catches any difference between the two in how a seed is set up or
// played.
TEST_F(BalanceTest, ASeedPlaysAsTheProgramPlaysThatSeed) {
    ASSERT_EQ(Balance("--balance 1 --levels 1-1").status, 0);
    const std::string data = (root / "data").string();
    fs::create_directories(data);
    std::ofstream(root / "data/PlayerData.json") << R"({"CurrentLevel": 1})";
    const fixtures::ProgramRun played = fixtures::RunPickfall(
        "--headless --content '" + (root / "content").string() + "' --data-dir '" + data +
        "' --seed 1 --autoplay --levels 1 --frames 3000");
    const size_t purse = played.log.find(" purse ");
    ASSERT_NE(purse, std::string::npos) << played.log;
    // The offset 7 is the length of " purse ", and the number runs up to the next space: " purse
    // 12 coins" gives "12".
    const std::string coins =
        played.log.substr(purse + 7, played.log.find(' ', purse + 7) - purse - 7);
    // With a single game the median, low and high are the same purse, so a purse of 12 appears as
    // "12 (12-12)".
    EXPECT_NE(Report().find("| 1 | 100% | 100% | " + coins + " (" + coins + "-" + coins + ")"),
              std::string::npos)
        << Report() << played.log;
}

TEST_F(BalanceTest, FaultsAreNamedAndEndTheRunBeforeAnyGame) {
    // A plain file under the folder's name makes the report impossible to write. It stays there
    // for the whole test, so the other errors expected below must be found before the program gets
    // to the folder.
    std::ofstream(root / "run/balance") << "a file where the folder goes";
    struct Case {
        std::string args;
        int status;
        std::string error;
    };
    // Status 2 goes with arguments that are malformed in themselves, status 1 with a well-formed
    // request that the content or the disk cannot meet.
    const std::vector<Case> cases = {
        {"--balance 1 --levels 3-1", 2, "error: --levels 3-1: with --balance it needs a range"},
        {"--balance 1 --levels 0-2", 2, "error: --levels 0-2: with --balance it needs a range"},
        {"--balance 1 --levels two", 2, "error: --levels two: with --balance it needs a range"},
        {"--balance 0", 2, "error: --balance needs a whole number of games per level"},
        {"--balance 1 --levels 2-4", 1, "has levels 1 to 3"},
        {"--balance 1", 1, "error: cannot write the balance report in"},
    };
    for (const Case& test : cases) {
        const fixtures::ProgramRun run = Balance(test.args);
        EXPECT_EQ(run.status, test.status) << test.args << "\n" << run.log;
        EXPECT_NE(run.log.find(test.error), std::string::npos) << test.args << "\n" << run.log;
        // The progress line appears only once games are run, so its absence shows that the program
        // stopped before them.
        EXPECT_EQ(run.log.find("games played"), std::string::npos) << test.args;
    }
    SetLevelCount(4);  // no scene Level4
    const fixtures::ProgramRun faulty = Balance("--balance 1");
    EXPECT_EQ(faulty.status, 1) << faulty.log;
    EXPECT_NE(faulty.log.find("fault(s) (see --check-content); no game played"), std::string::npos)
        << faulty.log;
    SetLevelCount(0);
    const fixtures::ProgramRun none = Balance("--balance 1");
    EXPECT_EQ(none.status, 1) << none.log;
    EXPECT_NE(none.log.find("has no levels to balance"), std::string::npos) << none.log;
}

// Feeds hand-made outcomes to the report without running the program, to pin down how each kind of
// result enters the figures and the list of lost games.
TEST(BalanceReportTest, CountsLostFailedAndCappedGamesAndSpreadsTheWonPurses) {
    BalanceReport report(1, 1, 4);
    const auto won = [](float purse) {
        BalanceGame::LevelOutcome outcome;
        outcome.isWon = true;
        outcome.purse = purse;
        outcome.bought = 2;
        return outcome;
    };
    BalanceGame::LevelOutcome capped;
    capped.isCapped = true;
    report.Add(1, 1, true, won(10));
    report.Add(1, 2, true, won(30));
    report.Add(1, 3, true, capped);
    // An empty outcome stands for a game whose process failed. It still counts as a game played
    // and not won.
    report.Add(1, 4, true, std::nullopt);
    report.Add(1, 1, false, won(20));
    // A default outcome is an ordinary loss, neither won nor capped.
    report.Add(1, 2, false, BalanceGame::LevelOutcome{});
    BalanceGame::CampaignOutcome campaign;
    campaign.tries = {3};
    report.SetCampaign(campaign);

    const std::vector<BalanceReport::LevelFigures> figures = report.Figures();
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].games, 4);
    EXPECT_EQ(figures[0].won, 2);
    EXPECT_DOUBLE_EQ(figures[0].WinRate(), 0.5);
    // One win in the two games added without merges; the rate is not taken over the four games
    // with merges.
    EXPECT_DOUBLE_EQ(figures[0].WinRateNoMerge(), 0.5);
    EXPECT_DOUBLE_EQ(figures[0].purse.median, 20);
    // The low and high figures lie a tenth of the way in from the ends of the sorted purses: 10 +
    // 0.1 x 20 = 12 and 30 - 0.1 x 20 = 28. They come out the same with or without the 20 won
    // without merges.
    EXPECT_DOUBLE_EQ(figures[0].purse.low, 12);
    EXPECT_DOUBLE_EQ(figures[0].purse.high, 28);
    EXPECT_EQ(figures[0].campaignTries, 3);
    const std::string text = report.Markdown(1, 2, 1.0f / 30, 100);
    EXPECT_NE(text.find("- Level 1, seed 3, with merges: reached the frame cap"), std::string::npos)
        << text;
    EXPECT_NE(text.find("- Level 1, seed 4, with merges: its process failed"), std::string::npos)
        << text;
}

}  // namespace
