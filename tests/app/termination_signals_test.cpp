// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/termination_signals.h"
#include "support/event_wait.h"

// The handlers stay for the life of the process that sets them up, so each case runs in a
// process of its own (a death test's, started afresh), never in the one that runs the tests.

namespace rondalin {
namespace {

using namespace std::chrono_literals;

// Ends the case's process: status 0 when `held`, else 1 after saying what went wrong.
[[noreturn]] void endWith(bool held, const char *what)
{
    if (!held)
        std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    std::_Exit(held ? 0 : 1);
}

class TerminationSignalsTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A signal that comes before anyone reads the pipe, as during start-up, is kept; what it asks
// for runs on the event loop, never in the handler, and once: the signals that follow within
// the grace, as a session's end sends them, are dropped rather than ending the program.
TEST_F(TerminationSignalsTest, TheFirstSignalIsTakenOnTheEventLoopAndTheNextOnesDropped)
{
    EXPECT_EXIT(
        {
            if (!installTerminationHandlers(1h))
                endWith(false, "not installed");
            std::raise(SIGTERM);
            int taken = 0;
            const TerminationSignals watcher([&taken] { ++taken; });
            if (taken != 0)
                endWith(false, "ran before the event loop");
            if (!testing::spinUntil([&] { return taken > 0; }, 5s))
                endWith(false, "the signal from before the watcher was lost");
            std::raise(SIGHUP);
            std::raise(SIGTERM);
            std::raise(SIGINT);
            testing::spinFor(100ms);
            endWith(taken == 1, "asked more than once");
        },
        ::testing::ExitedWithCode(0), "");
}

// Once the grace is over, a further signal ends the program by its own default action, so
// that a close that hangs does not keep it.
TEST_F(TerminationSignalsTest, ASignalAfterTheGraceEndsTheProgramAtOnce)
{
    EXPECT_EXIT(
        {
            installTerminationHandlers(0ms);
            const TerminationSignals watcher([] {});
            std::raise(SIGTERM);
            std::raise(SIGHUP);
            testing::spinFor(100ms);
            endWith(false, "still running after the second signal");
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

// Started under nohup, the program keeps SIGHUP ignored: a terminal closing leaves it playing.
TEST_F(TerminationSignalsTest, ASignalTheProgramWasStartedWithIgnoredStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            installTerminationHandlers(0ms);
            bool taken = false;
            const TerminationSignals watcher([&taken] { taken = true; });
            std::raise(SIGHUP);
            testing::spinFor(100ms);
            endWith(!taken, "took the ignored signal");
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rondalin
