#include "app/BalanceWorkers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

namespace {

struct Child {
    pid_t pid = -1;
    int fd = -1;  // the read end of the child's pipe
    size_t job = 0;
    std::string text;
};

// Writes the whole text, retrying short writes.
void WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

// Forks a child that runs the job; false (with `error`) when it cannot be started.
bool Start(const BalanceWorkers::Job& job, size_t index, Child& child, std::string& error) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a game process: ") + std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    if (pid == 0) {
        ::close(ends[0]);
        WriteAll(ends[1], job());
        // No exit handlers and no flush of what the parent had buffered: the parent owns those.
        ::_exit(0);
    }
    ::close(ends[1]);
    child = Child{pid, ends[0], index, {}};
    return true;
}

// Reads what the child sent; true once its pipe is closed.
bool ReadSome(Child& child) {
    char chunk[4096];
    const ssize_t n = ::read(child.fd, chunk, sizeof chunk);
    if (n < 0) return errno != EINTR && errno != EAGAIN;
    child.text.append(chunk, static_cast<size_t>(n));
    return n == 0;
}

// Waits for the child to end; its text when it ended normally.
std::optional<std::string> Finish(Child& child) {
    ::close(child.fd);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool isClean = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !child.text.empty();
    return isClean ? std::optional<std::string>(std::move(child.text)) : std::nullopt;
}

}  // namespace

int BalanceWorkers::Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(CPU_COUNT(&set), 1);
}

bool BalanceWorkers::Run(const std::vector<Job>& jobs, int width, const Done& done,
                         std::string& error) {
    const size_t most = static_cast<size_t>(std::max(width, 1));
    std::vector<Child> live;
    size_t next = 0;
    bool isStartFailed = false;
    while ((next < jobs.size() && !isStartFailed) || !live.empty()) {
        while (!isStartFailed && live.size() < most && next < jobs.size()) {
            Child child;
            isStartFailed = !Start(jobs[next], next, child, error);
            if (!isStartFailed) {
                live.push_back(std::move(child));
                ++next;
            }
        }
        std::vector<pollfd> polls;
        for (const Child& child : live) polls.push_back({child.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) {
            // Without poll each child is read to its end in turn.
            error = std::string("cannot wait for the game processes: ") + std::strerror(errno);
            for (Child& child : live) {
                while (!ReadSome(child)) {
                }
                done(child.job, Finish(child));
            }
            return false;
        }
        for (size_t i = live.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)) || !ReadSome(live[i])) continue;
            const std::optional<std::string> text = Finish(live[i]);
            const size_t job = live[i].job;
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            done(job, text);
        }
    }
    return !isStartFailed;
}

}  // namespace app
