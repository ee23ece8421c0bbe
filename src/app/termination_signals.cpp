/*
 * Carries a termination signal from its handler to the event loop through a pipe. The handler
 * writes a byte, the notifier on the read end runs readSignal, and that calls the callback. The
 * handler finds the pipe and the flag in globals, so the constructor sets them before installing
 * it, and the destructor restores the default actions before closing the pipe.
 */
#include "app/termination_signals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace rondalin {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// What the handler may touch: lock-free atomics only.
std::atomic<int> g_writeFd{-1};
std::atomic<bool> g_signalled{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void onTerminationSignal(int signo)
{
    // The handler can interrupt code that is about to look at errno, so each way out restores it.
    const int savedErrno = errno;
    if (g_signalled.exchange(true)) {
        // Asked again while closing: end now.
        std::signal(signo, SIG_DFL);
        // The signal is blocked while its own handler runs, so this one stays pending and takes
        // effect when the handler returns.
        std::raise(signo);
        errno = savedErrno;
        return;
    }
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const char byte = static_cast<char>(signo);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readFd = fds[0];
    g_writeFd.store(fds[1]);
    g_signalled.store(false);
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    // The call stands before the && so that the other signals are still tried after one fails.
    for (int signo : kSignals)
        m_installed = ::sigaction(signo, &action, nullptr) == 0 && m_installed;
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signo : kSignals)
        ::sigaction(signo, &action, nullptr);
    // The notifier goes first, as it must not watch a closed descriptor.
    m_notifier.reset();
    const int writeFd = g_writeFd.exchange(-1);
    if (writeFd >= 0)
        ::close(writeFd);
    if (m_readFd >= 0)
        ::close(m_readFd);
}

void TerminationSignals::readSignal()
{
    char bytes[16];
    bool any = false;
    // Empties the pipe, so several bytes give one call; the read end is non-blocking, so the loop
    // ends instead of stalling the thread.
    while (::read(m_readFd, bytes, sizeof bytes) > 0)
        any = true;
    if (any && m_onSignal)
        m_onSignal();
}

}  // namespace rondalin
