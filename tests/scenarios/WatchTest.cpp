// --watch on a copied content folder: the running level follows the files it uses. A change to
// another level's file leaves it alone; a fault is logged with the file and the level runs on as
// it was; once every file is sound again the level reloads with the change (a higher minimum of
// coins that the level's end then shows).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "fixtures/DataFiles.h"
#include "fixtures/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::ProgramProcess;

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class WatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pickfall-watch-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::copy(fs::path(PICKFALL_SOURCE_DIR) / "content", content(), fs::copy_options::recursive);
        // Plays only once the level has started a second time, after the reload.
        std::ofstream(root / "script.json")
            << R"([{"wait": "LevelInit"}, {"wait": "LevelInit"}, {"tap": "ButtonBuyTool"},
                  {"tap": "ButtonPlay"}, {"wait": "LevelFailed"}, {"frames": 2}, {"quit": true}])";
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(root);
    }
    fs::path content() const { return root / "content"; }

    void Start() {
        const std::string data = (root / "data").string();
        const std::string script = (root / "script.json").string();
        const std::string folder = content().string();
        const std::vector<std::string> args = {"--headless", "--watch", "--frames",   "1000000000",
                                               "--content",  folder,    "--data-dir", data,
                                               "--script",   script};
        const fs::path log = root / "game.log";
        game = std::make_unique<ProgramProcess>(args, log, std::vector<std::string>{},
                                                PICKFALL_BIN_DIR "/pickfall");
        ASSERT_TRUE(WaitForLog("watch: Level1 uses", 20s)) << game->Log();
        // The level set up before any edit: the tests count its set-ups to tell a reload.
        ASSERT_TRUE(WaitForLog("Level is Initialize!", 20s)) << game->Log();
    }
    // A reload loads and checks the whole content: well under a second in the release build, but
    // several in the sanitizer build on a busy machine. The waits end as soon as the line shows.
    static constexpr std::chrono::seconds ReloadLimit{15};
    bool WaitForLog(const std::string& part, std::chrono::milliseconds limit, size_t count = 1) {
        return game->WaitFor([&] { return Count(game->Log(), part) >= count; }, limit);
    }
    // Replaces the first `from` in a content file with `to`.
    void Edit(const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = fixtures::ReadFile(content() / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(content() / file, std::ios::trunc) << text;
    }

    // Sets a level file's minimum coins, whatever the shipped level asks.
    void SetMinMoney(const fs::path& file, int coins) {
        const std::string text = fixtures::ReadFile(content() / file);
        const std::regex field("\"minMoney\": [0-9]+");
        ASSERT_TRUE(std::regex_search(text, field)) << "minMoney in " << file;
        std::ofstream(content() / file, std::ios::trunc)
            << std::regex_replace(text, field, "\"minMoney\": " + std::to_string(coins),
                                  std::regex_constants::format_first_only);
    }

    fs::path root;
    std::unique_ptr<ProgramProcess> game;
};

TEST_F(WatchTest, ALevelReloadsWithItsChangedFileAndRunsOnWhenAFileItUsesIsBroken) {
    Start();
    // Another level's file is not one this level uses.
    SetMinMoney("scenes/Level2.json", 6);
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(Count(game->Log(), "watch: content"), 0u) << game->Log();

    // A template the level builds its cells from, broken: refused, naming the file.
    Edit("templates/cell_dirt.json", "{", "{,");
    ASSERT_TRUE(
        WaitForLog("error: content/templates/cell_dirt.json: /: expected valid JSON", ReloadLimit))
        << game->Log();
    EXPECT_TRUE(WaitForLog("runs on with the content it had", ReloadLimit)) << game->Log();
    // The change waits while a file it needs is broken.
    SetMinMoney("scenes/Level1.json", 9);
    ASSERT_TRUE(WaitForLog("runs on with the content it had", ReloadLimit, 2)) << game->Log();
    EXPECT_EQ(Count(game->Log(), "Level is Initialize!"), 1u) << game->Log();
    EXPECT_FALSE(game->WaitForExit(0ms)) << game->Log();

    Edit("templates/cell_dirt.json", "{,", "{");
    const auto status = game->WaitForExit(ReloadLimit);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << fixtures::DescribeStatus(status) << "\n"
        << game->Log();
    const std::string log = game->Log();
    EXPECT_EQ(Count(log, "Level1 reloads"), 1u) << log;
    EXPECT_NE(log.find("watch: content/templates/cell_dirt.json changed; Level1 reloads"),
              std::string::npos)
        << log;
    // The reloaded level's minimum: the tool's coin is refunded at the loss.
    EXPECT_NE(log.find("level end: failed level 1 frame"), std::string::npos) << log;
    EXPECT_NE(log.find(" coins 9 tools"), std::string::npos) << log;
}

// Everything must be sound before the level reloads, also what the level does not use: another
// level's broken file, or changed project settings (read once, at the start). Mending it lets the
// held change through.
TEST_F(WatchTest, AChangeHeldByAFaultElsewhereGoesThroughOnceThatIsMended) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    const Case cases[] = {
        {"scenes/Level2.json", "{", "{,",
         "error: content/scenes/Level2.json: /: expected valid JSON"},
        {"project.json", "{", "{ ", "error: content/project.json: expected the project settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TearDown();
        SetUp();
        Start();
        Edit(c.file, c.from, c.to);
        SetMinMoney("scenes/Level1.json", 9);
        ASSERT_TRUE(WaitForLog(c.error, ReloadLimit)) << game->Log();
        EXPECT_EQ(Count(game->Log(), "Level is Initialize!"), 1u) << game->Log();
        Edit(c.file, c.to, c.from);
        const auto status = game->WaitForExit(ReloadLimit);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << fixtures::DescribeStatus(status) << "\n"
            << game->Log();
        EXPECT_NE(
            game->Log().find("watch: content/" + std::string(c.file) + " changed; Level1 reloads"),
            std::string::npos)
            << game->Log();
        EXPECT_NE(game->Log().find(" coins 9 tools"), std::string::npos) << game->Log();
    }
}

}  // namespace
