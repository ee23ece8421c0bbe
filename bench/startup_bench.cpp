// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the player's start-up: the time from starting the process to its window's first
// paint, with a 99-track disc image listed as the only drive, and the process's peak resident
// memory. Prints the median of several runs after one warm-up run. Needs an X display; without
// one the player runs on Qt's offscreen platform, which the output then says.
//
// usage: startup_bench [--runs N] [RONDALIN MAKE_DISC_IMAGE]

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Spawns the player with its standard output on a pipe, waits there for the line that carries the
// time of the first paint, and subtracts the time taken just before the spawn. The disc image is
// written once by a helper program, and the same image serves each run. Runs go one after another,
// each with its own process and pipe, and the first failing run ends the series. The temporary
// folder is removed after failed runs too.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Counted from just before the spawn, so process creation and loading use it up too.
constexpr auto kShowTimeout = std::chrono::seconds(20);
// Left running a moment after the first paint, so the peak includes what settles in just after.
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr int kDefaultRuns = 9;
// The number begins right after the trailing space.
constexpr const char *kStampPrefix = "rondalin-shown ";

struct RunResult {
    double startupMs = 0;
    double peakRssMb = 0;
};

// The result borrows its strings from environ and from storage, so storage must stay alive and
// unchanged until the spawn is done.
std::vector<char *> environmentWith(std::vector<std::string> &storage)
{
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        env.push_back(*e);
    for (std::string &extra : storage)
        env.push_back(extra.data());
    env.push_back(nullptr);
    return env;
}

// posix_spawn does not search PATH, so the first argument must be a usable path. A child ended by
// a signal counts as failed, like one with a nonzero exit code.
bool runToEnd(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the child's output until the stamp line; the stamp in nanoseconds of the monotonic clock.
std::optional<long long> readStamp(int fd, Clock::time_point deadline)
{
    // Kept across reads, since one read may end inside the prefix or the number.
    std::string seen;
    char buffer[256];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The deadline can pass between the loop's check and this point; a negative timeout would
        // make poll wait without limit, hence the floor of 0.
        if (poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
            return std::nullopt;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // Zero is end of file: the child has ended or closed its output without a stamp.
        if (got <= 0)
            return std::nullopt;
        seen.append(buffer, static_cast<std::size_t>(got));
        const std::size_t at = seen.find(kStampPrefix);
        // Without the newline the number may be cut short, 1234 arriving first as 12.
        if (at != std::string::npos && seen.find('\n', at) != std::string::npos)
            return std::atoll(seen.c_str() + at + std::strlen(kStampPrefix));
    }
    return std::nullopt;
}

std::optional<RunResult> runOnce(const std::string &player, const std::string &image, bool offscreen)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // The player's notes (no sound server and the like) would drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> extra{"RONDALIN_DRIVES=" + image, "RONDALIN_STARTUP_STAMP=1"};
    if (offscreen)
        extra.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> env = environmentWith(extra);
    char *argv[] = {const_cast<char *>(player.c_str()), nullptr};

    // Taken as late as possible, so the pipe and environment set-up stay out of the figure.
    const auto started = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, player.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds the write end, a child that dies early gives no end of file, and
    // readStamp would wait out the whole timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    const std::optional<long long> stamp = readStamp(pipeFds[0], started + kShowTimeout);
    if (stamp)
        std::this_thread::sleep_for(kSettle);
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    // Reaps the child and yields the usage of this process alone; RUSAGE_CHILDREN would give the
    // largest peak among all children so far.
    wait4(pid, &status, 0, &usage);
    // Closed only after the child has ended, so that its later output does not meet a broken pipe.
    close(pipeFds[0]);
    if (!stamp)
        return std::nullopt;

    // steady_clock counts from the monotonic clock's own origin on Linux, so the two times can be
    // subtracted: 5,000,000,000 and 5,180,000,000 ns give 180 ms.
    const long long startedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    return RunResult{static_cast<double>(*stamp - startedNs) / 1e6, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Sorts its own copy and needs at least one value. Nine values give index 4, four give the mean of
// indexes 1 and 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = kDefaultRuns;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.empty())
        paths = {RONDALIN_BINARY, MAKE_DISC_IMAGE};
    if (paths.size() != 2) {
        std::fputs("usage: startup_bench [--runs N] [RONDALIN MAKE_DISC_IMAGE]\n", stderr);
        return 2;
    }

    // A writable array, because mkdtemp replaces the X's in place.
    char dirTemplate[] = "/tmp/rondalin-bench-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("startup_bench: mkdtemp");
        return 1;
    }
    const std::filesystem::path dir(dirTemplate);
    const std::string image = (dir / "bench.cue").string();
    int exitCode = 0;
    if (!runToEnd({paths[1], image, "--tracks", "99", "--length", "0:04"})) {
        std::fprintf(stderr, "startup_bench: %s could not write the disc image\n", paths[1].c_str());
        exitCode = 1;
    } else {
        // A platform already chosen in the environment stays in force, even without a display.
        const bool offscreen = !std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM");
        std::vector<double> startup;
        std::vector<double> rss;
        // Round 0 is the warm-up and its figures are dropped: --runs 9 starts the player ten
        // times.
        for (int i = 0; i <= runs && exitCode == 0; ++i) {
            const std::optional<RunResult> result = runOnce(paths[0], image, offscreen);
            if (!result) {
                std::fprintf(stderr, "startup_bench: the player showed no window within %lld s\n",
                             static_cast<long long>(kShowTimeout.count()));
                exitCode = 1;
            } else if (i > 0) {
                startup.push_back(result->startupMs);
                rss.push_back(result->peakRssMb);
                std::printf("run %d: %.1f ms to first paint, peak RSS %.1f MB\n", i, result->startupMs,
                            result->peakRssMb);
            }
        }
        if (exitCode == 0) {
            std::printf("start-up with a 99-track image%s, %d runs after a warm-up: median %.1f ms (min %.1f, max "
                        "%.1f); peak RSS median %.1f MB (max %.1f)\n",
                        offscreen ? " (offscreen, no display)" : "", runs, median(startup),
                        *std::min_element(startup.begin(), startup.end()),
                        *std::max_element(startup.begin(), startup.end()), median(rss),
                        *std::max_element(rss.begin(), rss.end()));
        }
    }
    // With an error code the removal does not throw on a file system error, and the exit code
    // stays that of the measurement.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return exitCode;
}
