// The balance run of the shipped levels on two processors, as the program does it for a designer:
// `pickfall --balance N` in an empty folder, pinned to the first two processors this bench may
// use. Reports the wall time of the run and the processor time (user and system, all processes)
// per game; the goal is every level with 100 seeds, with and without merges, in under 60 s on
// two processors, about 15 ms of processor time a game for twenty levels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int Seeds = 50;

// Pins this process, and so the program it starts, to the first two processors it may use.
bool PinToTwoProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    int count = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && count < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++count;
        }
    }
    return count == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

// The run's exit status, or -1 when it could not be started or did not exit normally.
int RunBalance(const std::filesystem::path& folder) {
    const std::string program = std::string(PICKFALL_BIN_DIR) + "/pickfall";
    std::vector<std::string> args = {program, "--balance", std::to_string(Seeds)};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double ChildProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The number of games the report counted: seeds times two modes times its levels, and the
// campaign.
int GamesOf(const std::filesystem::path& report) {
    std::ifstream in(report);
    int levels = 0;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, std::regex("^\\| [0-9]+ \\|"))) ++levels;
    }
    return levels * Seeds * 2 + 1;
}

void BM_BalanceOnTwoProcessors(benchmark::State& state) {
    if (!PinToTwoProcessors()) {
        state.SkipWithError("this bench needs two processors");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("pickfall-bench-balance-" + std::to_string(getpid()));
    double processor = 0;
    int games = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const double before = ChildProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = RunBalance(folder);
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("the balance run failed or could not be started");
            break;
        }
        processor += ChildProcessorSeconds() - before;
        games += GamesOf(folder / "balance/report.md");
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::filesystem::remove_all(folder);
    if (games > 0) state.counters["cpu_ms_per_game"] = 1000 * processor / games;
    state.counters["games_per_run"] = static_cast<double>(games) / state.iterations();
}
BENCHMARK(BM_BalanceOnTwoProcessors)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
