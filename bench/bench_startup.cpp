// Cold start: the built program run headless with an empty data folder (a first start, nothing
// saved) until the first frame of the first level, the one that sends "LevelInit"; timed from the
// spawn of the process to its exit, so loading the program, the content and both scenes counts.
// Without a screenshot a headless run draws nothing; the second benchmark also makes the GL
// context and the renderer and draws that frame (at a tenth of the size, so that writing the PNG
// costs little).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The run's exit status, or -1 when it could not be started or did not exit normally.
int RunToFirstLevelFrame(const std::filesystem::path& dataDir, bool isDrawn) {
    const std::string program = std::string(PICKFALL_BIN_DIR) + "/pickfall";
    std::vector<std::string> args = {program,          "--headless", "--data-dir",
                                     dataDir.string(), "--until",    "LevelInit"};
    if (isDrawn) {
        for (const char* arg : {"--size", "108x192", "--screenshot"}) args.emplace_back(arg);
        args.push_back((dataDir / "first-frame.png").string());
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void MeasureColdStarts(benchmark::State& state, bool isDrawn) {
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                          ("pickfall-bench-startup-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        const auto start = std::chrono::steady_clock::now();
        const int status = RunToFirstLevelFrame(dataDir, isDrawn);
        const auto end = std::chrono::steady_clock::now();
        if (status != 0) {
            state.SkipWithError("the program failed or could not be started");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::filesystem::remove_all(dataDir);
}
void BM_ColdStartToFirstLevelFrame(benchmark::State& state) {
    MeasureColdStarts(state, false);
}
void BM_ColdStartToFirstDrawnLevelFrame(benchmark::State& state) {
    MeasureColdStarts(state, true);
}
BENCHMARK(BM_ColdStartToFirstLevelFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_ColdStartToFirstDrawnLevelFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
