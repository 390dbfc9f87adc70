// A kill at any moment loses nothing: the program runs a save-heavy session (level after level
// lost and restarted, each saving both files) and is killed with SIGKILL at a random moment, again
// and again on the same data folder. After every kill each file there must parse, nothing may have
// been kept aside as damaged, and no progress may have gone backwards. The suite runs a short
// series; `scripts/kill-test N` runs N kills through PICKFALL_KILLS.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/JsonText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// What the data folder shows of the player's progress; each may only grow from kill to kill.
struct Progress {
    int64_t level = 0;        // PlayerData.json CurrentLevel
    int64_t boardRows = 0;    // HighScoresData.json rows: one more at every level's end
    int64_t sessions = 0;     // prefs.json aa_sessions_count
    int64_t designLines = 0;  // analytics/design_events.jsonl lines
    std::vector<std::string> files;
};

struct Tally {
    int kills = 0;
    int midSave = 0;  // kills that left a write's temporary file behind
    int filesChecked = 0;
    std::vector<std::string> corrupt;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int64_t Number(const std::optional<Json>& json, const Json::json_pointer& where) {
    if (!json || !json->contains(where)) return 0;
    const Json& value = json->at(where);
    return value.is_number() ? value.get<int64_t>() : 0;
}

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("pickfall-kill-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        // Level after level lost (the one tool bought breaks) and restarted: each ending saves
        // both files, each start saves again.
        std::string steps = "[";
        for (int level = 0; level < 500; ++level) {
            steps += std::string(level ? "," : "") +
                     R"({"wait": "LevelInit"}, {"tap": "ButtonBuyTool"}, {"tap": "ButtonPlay"},
                        {"wait": "LevelFailed"}, {"tap": "ButtonRestart"})";
        }
        std::ofstream(data.string() + ".script.json") << steps << "]";
    }
    void TearDown() override {
        fs::remove_all(data);
        fs::remove(data.string() + ".script.json");
    }

    pid_t Start() const {
        const std::string program = std::string(PICKFALL_BIN_DIR) + "/pickfall";
        const std::string script = data.string() + ".script.json";
        std::vector<std::string> args = {program,    "--headless", "--data-dir", data.string(),
                                         "--script", script,       "--frames",   "1000000"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // Checks every file of the data folder and reads the progress they hold.
    Progress Inspect(Tally& tally) const {
        Progress progress;
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_regular_file()) continue;
            const fs::path& file = entry.path();
            const std::string name = file.lexically_relative(data).string();
            if (file.extension() == ".tmp") continue;  // a write the kill cut short; never read
            if (file.filename() == "pickfall.lock") continue;  // the run's lock, not data
            progress.files.push_back(name);
            ++tally.filesChecked;
            if (name.find(".bad") != std::string::npos) {
                tally.corrupt.push_back(name + ": the game found a damaged file and kept it aside");
                continue;
            }
            const std::string text = ReadAll(file);
            std::string error;
            if (file.extension() == ".jsonl") {
                std::istringstream lines(text);
                int count = 0;
                for (std::string line; std::getline(lines, line); ++count) {
                    if (!engine::ParseJson(line, &error)) {
                        tally.corrupt.push_back(name + " line " + std::to_string(count + 1) + ": " +
                                                error);
                    }
                }
                if (!text.empty() && text.back() != '\n') {
                    tally.corrupt.push_back(name + ": the last line is cut short");
                }
                if (name == "analytics/design_events.jsonl") progress.designLines = count;
                continue;
            }
            const std::optional<Json> json = engine::ParseJson(text, &error);
            if (!json) {
                tally.corrupt.push_back(name + ": " + error);
                continue;
            }
            if (name == "PlayerData.json")
                progress.level = Number(json, "/CurrentLevel"_json_pointer);
            if (name == "prefs.json") {
                progress.sessions = Number(json, "/aa_sessions_count/int"_json_pointer);
            }
            if (name == "HighScoresData.json" && json->contains("items") &&
                (*json)["items"].is_array()) {
                progress.boardRows = static_cast<int64_t>((*json)["items"].size());
            }
        }
        return progress;
    }

    static void ExpectNoLoss(const Progress& before, const Progress& after, int kill) {
        EXPECT_GE(after.level, before.level) << "kill " << kill;
        EXPECT_GE(after.boardRows, before.boardRows) << "kill " << kill;
        EXPECT_GE(after.sessions, before.sessions) << "kill " << kill;
        EXPECT_GE(after.designLines, before.designLines) << "kill " << kill;
        for (const std::string& file : before.files) {
            EXPECT_NE(std::find(after.files.begin(), after.files.end(), file), after.files.end())
                << "kill " << kill << " lost " << file;
        }
    }

    // A write's temporary file from this run: the kill came between its start and its rename.
    bool HasTemporaryFileSince(fs::file_time_type start) const {
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (entry.path().extension() == ".tmp" && entry.last_write_time() >= start) return true;
        }
        return false;
    }

    fs::path data;
};

TEST_F(KillTest, AKillAtAnyMomentLosesNothing) {
    const char* count = std::getenv("PICKFALL_KILLS");
    const int kills = count ? std::atoi(count) : 12;
    std::mt19937 random(count ? std::random_device{}() : 1234u);
    // Most kills land after the content has loaded, while the levels run and save.
    std::uniform_int_distribution<int> delayMs(20, 600);
    Tally tally;
    Progress last;
    for (int kill = 1; kill <= kills; ++kill) {
        const fs::file_time_type start = fs::file_time_type::clock::now();
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++tally.kills;
        if (HasTemporaryFileSince(start)) ++tally.midSave;
        const Progress now = Inspect(tally);
        ExpectNoLoss(last, now, kill);
        last = now;
        if (HasFailure()) break;
    }
    for (const std::string& fault : tally.corrupt) ADD_FAILURE() << fault;
    EXPECT_GT(last.boardRows, 10) << "the runs ended levels and saved";
    std::printf("kill test: %d kills, %d killed mid-save, %d files checked, corrupt: %zu\n",
                tally.kills, tally.midSave, tally.filesChecked, tally.corrupt.size());
}

}  // namespace
