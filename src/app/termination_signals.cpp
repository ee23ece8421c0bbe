// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/termination_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <limits>

#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace rondalin {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};
constexpr std::int64_t kNoSignalYet = std::numeric_limits<std::int64_t>::min();

// What the handler may touch: lock-free atomics only. The pipe stays open for the program's
// life, as the handlers stay.
std::atomic<int> g_writeFd{-1};
std::atomic<std::int64_t> g_graceNs{0};
std::atomic<std::int64_t> g_firstSignalNs{kNoSignalYet};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free);

// The window's thread only.
int g_readFd = -1;

// clock_gettime may be called from a signal handler.
std::int64_t monotonicNs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

extern "C" void onTerminationSignal(int signo)
{
    const int savedErrno = errno;
    const std::int64_t now = monotonicNs();
    std::int64_t first = kNoSignalYet;
    if (g_firstSignalNs.compare_exchange_strong(first, now)) {
        // The only byte ever written, so the pipe cannot be full.
        const char byte = static_cast<char>(signo);
        [[maybe_unused]] const ssize_t written = ::write(g_writeFd.load(), &byte, 1);
    } else if (now - first >= g_graceNs.load()) {
        // The close has had its time: end as the signal would have without us. The signal is
        // held back until this handler returns, and then finds the default action.
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signo, &action, nullptr);
        ::raise(signo);
    }
    errno = savedErrno;
}

}  // namespace

bool installTerminationHandlers(std::chrono::milliseconds grace)
{
    static bool called = false;
    static bool installed = false;
    if (called)
        return installed;
    called = true;

    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_readFd = fds[0];
    g_writeFd.store(fds[1]);
    g_graceNs.store(std::chrono::nanoseconds(grace).count());

    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t taken;
    sigemptyset(&taken);
    installed = true;
    for (int signo : kSignals) {
        struct sigaction before = {};
        if (::sigaction(signo, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(signo, &action, nullptr) == 0)
            sigaddset(&taken, signo);
        else
            installed = false;
    }
    // Only now that the handlers are there: a signal that came while they were blocked is
    // taken at once.
    ::pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
    return installed;
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    if (g_readFd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_readFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readSignal()
{
    char bytes[16];
    bool any = false;
    while (::read(g_readFd, bytes, sizeof bytes) > 0)
        any = true;
    if (any && m_onSignal)
        m_onSignal();
}

}  // namespace rondalin
