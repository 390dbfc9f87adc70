/*
 * Checks the options, the content and the output folder, plays a batch of games in worker
 * processes and writes their figures to two files. MakePlans lists the games, and each plan
 * becomes a job at the same index, so a result is matched to its plan by that index. Jobs return
 * text, which is decoded here and collected in the report. The files are written after the workers
 * have succeeded, and each failure on the way is logged and gives exit status 1.
 */
#include "app/Balance.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BalanceChart.h"
#include "app/BalanceGame.h"
#include "app/BalanceReport.h"
#include "app/BalanceWorkers.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"

namespace app {

namespace fs = std::filesystem;
using engine::Log;

namespace {

constexpr int ProgressSteps = 10;

// One game of the run: the campaign, or a level with a seed, with or without merges.
struct Plan {
    // For a campaign, `level` is the last level to win and isMerging is not read, since
    // PlayCampaign takes no such choice.
    bool isCampaign = false;
    int level = 0;
    uint32_t seed = 0;
    bool isMerging = true;
};

// Ten levels with 20 seeds give 1 + 10 * 2 * 20 = 401 plans. The campaign begins at level 1 even
// when `first` is higher.
std::vector<Plan> MakePlans(int first, int last, int seeds) {
    // The campaign is the longest game: started first, it ends with the others.
    std::vector<Plan> plans{{true, last, BalanceGame::CampaignSeed, true}};
    for (int level = first; level <= last; ++level) {
        // Both ways of playing get the same seeds, 1 to `seeds`, so their figures rest on equal
        // starts.
        for (bool isMerging : {true, false}) {
            for (int seed = 1; seed <= seeds; ++seed) {
                plans.push_back({false, level, static_cast<uint32_t>(seed), isMerging});
            }
        }
    }
    return plans;
}

// The folder for the files, made if missing; false (logged) when it cannot be written in.
bool PrepareFolder(const fs::path& folder) {
    // With an error_code the filesystem calls report a failure here and do not throw for it.
    std::error_code code;
    fs::create_directories(folder, code);
    if (!code && !fs::is_directory(folder, code)) {
        Log::Error("cannot write the balance report: " + folder.string() + " is not a folder");
        return false;
    }
    // A folder that already exists may still refuse writing, which creating it does not reveal.
    // access runs only when `code` is clear, so errno below belongs to it.
    if (code || ::access(folder.c_str(), W_OK) != 0) {
        const std::string why = code ? code.message() : std::strerror(errno);
        Log::Error("cannot write the balance report in " + folder.string() + ": " + why);
        return false;
    }
    return true;
}

// Mode 0644 lets the owner write and everyone read.
bool WriteFile(const fs::path& file, const std::string& text) {
    std::string error;
    if (engine::Storage::ReplaceFile(file, text, 0644, &error)) return true;
    Log::Error("cannot write " + file.string() + ": " + error);
    return false;
}

// The steady clock does not jump when the system's time is set.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int Balance::Run(engine::Engine& engine, const Options& options) {
    const int levels = game::Game::LevelCount(engine.content());
    const std::string content = engine.content().rootFolder().string();
    if (levels < 1) {
        Log::Error("the content in " + content +
                   " has no levels to balance (its "
                   "LoadingConfig.MaxLevels names none)");
        return 1;
    }
    // Zero or less means the option was not given. With 12 levels, a first level of 3 and no last
    // level give the range 3 to 12.
    const int first = options.firstLevel > 0 ? options.firstLevel : 1;
    const int last = options.lastLevel > 0 ? options.lastLevel : levels;
    if (last > levels) {
        Log::Error("--levels " + std::to_string(first) + "-" + std::to_string(last) +
                   ": the content in " + content + " has levels 1 to " + std::to_string(levels));
        return 1;
    }
    // A missing scene or tool would make its games run to the frame cap; faults are mended first.
    std::vector<std::string> faults;
    if (!game::Game::CheckContent(engine.content(), faults)) {
        for (const std::string& fault : faults) Log::Error(fault);
        Log::Error("the content in " + content + " has " + std::to_string(faults.size()) +
                   " fault(s) (see --check-content); no game played");
        return 1;
    }
    // Tried before any game is played, so that a long run does not end with nowhere to put its
    // figures.
    const fs::path folder = fs::current_path() / FolderName;
    if (!PrepareFolder(folder)) return 1;

    // The event system turns the player's touches into clicks, in every game.
    engine::GameObject* events = engine.CreateObject("EventSystem");
    events->AddComponent<engine::EventSystem>();
    // Each game loads a scene, and the event system has to outlast that.
    engine.DontDestroyOnLoad(events);

    const int64_t frameCap = options.frames > 0 ? options.frames : DefaultFrameCap;
    const float dt = options.dt;
    const std::vector<Plan> plans = MakePlans(first, last, options.balanceRuns);
    std::vector<BalanceWorkers::Job> jobs;
    for (const Plan& plan : plans) {
        // The plan, dt and frameCap are captured by value because the job runs after this loop has
        // ended; the engine is shared by reference. Each job makes its own BalanceGame, whose
        // error count starts at zero.
        jobs.push_back([&engine, plan, dt, frameCap] {
            BalanceGame game(engine, dt, frameCap);
            if (plan.isCampaign)
                return BalanceGame::Encode(game.PlayCampaign(plan.level, plan.seed));
            return BalanceGame::Encode(game.PlayLevel(plan.level, plan.seed, plan.isMerging));
        });
    }

    const int processes = BalanceWorkers::Processors();
    std::printf("balance: levels %d-%d, %zu games on %d processes\n", first, last, plans.size(),
                processes);
    // Output to a pipe or a file is buffered, so without the flush the line could show up long
    // after the games began.
    std::fflush(stdout);
    BalanceReport report(first, last, options.balanceRuns);
    const auto start = std::chrono::steady_clock::now();
    size_t ended = 0;
    // Results may come in any order, as `job` finds the plan. A job without text and a text that
    // cannot be decoded are both reported as an empty outcome, and both still count as ended.
    const auto done = [&](size_t job, const std::optional<std::string>& text) {
        const Plan& plan = plans[job];
        if (plan.isCampaign) {
            report.SetCampaign(text ? BalanceGame::DecodeCampaign(*text) : std::nullopt);
        } else {
            report.Add(plan.level, plan.seed, plan.isMerging,
                       text ? BalanceGame::DecodeLevel(*text) : std::nullopt);
        }
        ++ended;
        // For 401 games the step is 40: ten lines up to 400 and one more at 401. Below ten games
        // the division gives 0, and the minimum of 1 prevents a remainder by zero.
        const size_t step = std::max<size_t>(plans.size() / ProgressSteps, 1);
        if (ended % step == 0 || ended == plans.size()) {
            std::printf("balance: %zu/%zu games played, %.1f s\n", ended, plans.size(),
                        SecondsSince(start));
            std::fflush(stdout);
        }
    };
    std::string error;
    // When the workers fail, neither file is written.
    if (!BalanceWorkers::Run(jobs, processes, done, error)) {
        Log::Error(error);
        return 1;
    }
    // Taken before the files are written, so it covers the games alone.
    const double seconds = SecondsSince(start);
    const fs::path markdown = folder / "report.md";
    const fs::path chart = folder / "chart.svg";
    // The report goes first; if it fails the chart is not attempted.
    if (!WriteFile(markdown, report.Markdown(seconds, processes, dt, frameCap)) ||
        !WriteFile(chart, BalanceChart::Svg(report.Figures()))) {
        return 1;
    }
    std::printf("balance: %s\n", report.Summary().c_str());
    std::printf("balance: %zu games in %.1f s; wrote %s and %s\n", plans.size(), seconds,
                markdown.c_str(), chart.c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace app
