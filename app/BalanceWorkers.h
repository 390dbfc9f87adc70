// Runs jobs in processes forked from this one, as many at once as there are processors this
// process may run on. Each child inherits what the parent has loaded (the content), runs one job
// in a state of its own, sends the job's text back through a pipe and ends; so every job starts
// from the same state, and nothing a job leaves behind reaches the next. Desktop only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

class BalanceWorkers {
  public:
    // Runs in the child; its text is the job's result.
    using Job = std::function<std::string()>;
    // Runs in the parent as each job ends, in the order they end; no text when the child died
    // or ended with a fault.
    using Done = std::function<void(size_t job, const std::optional<std::string>& text)>;

    // The processors this process may run on (as a taskset limits them), at least 1.
    static int Processors();
    // Runs every job, at most `width` at a time; false (with `error`) when a process could not
    // be started, after the jobs already started have ended.
    static bool Run(const std::vector<Job>& jobs, int width, const Done& done, std::string& error);
};

}  // namespace app
