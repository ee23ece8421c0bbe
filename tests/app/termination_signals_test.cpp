#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "app/termination_signals.h"
#include "support/event_wait.h"

namespace rondalin {
namespace {

using namespace std::chrono_literals;

// The handler only notes the signal; what it asks for runs later, on the event loop, once
// for each signal taken there.
TEST(TerminationSignals, ASignalIsTakenOnTheEventLoop)
{
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signo);
        int taken = 0;
        {
            TerminationSignals watcher([&taken] { ++taken; });
            ASSERT_TRUE(watcher.installed());
            ASSERT_EQ(std::raise(signo), 0);
            EXPECT_EQ(taken, 0) << "ran inside the signal handler";
            EXPECT_TRUE(testing::spinUntil([&] { return taken > 0; }, 5s));
            testing::spinFor(50ms);
            EXPECT_EQ(taken, 1);
        }
        // Gone, it leaves the signal as it found it.
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(signo, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

}  // namespace
}  // namespace rondalin
