// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "disc/packed_time.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::ScriptedDisc;
using Button = MediaControl::Button;

struct Transport : ::testing::Test {
    FormHarness h;
    // h must be declared before F: this initializer uses it, and adds the disc before load() asks
    // for the device.
    Form &F = (h.addDisc("/dev/sr0", ScriptedDisc::uniform(6, 30)), h.load({"/dev/sr0"}));

    void playTrack(int t, int secondsIn)
    {
        F.M->setTrack(t);
        F.M->setFrom(static_cast<std::uint32_t>(t));
        ASSERT_TRUE(F.M->setCommand("Play"));
        h.clock().advanceSectors(std::int64_t{secondsIn} * kFramesPerSecond);
    }

    TmsfTime position() { return decodeTmsf(F.M->Position()); }
};

TEST_F(Transport, PrevAndNextInSequentialPlay)
{
    const struct {
        const char *name;
        Button button;
        int track, secondsIn, expected;
    } cases[] = {
        {"prev on the first track plays the last", Button::Prev, 1, 5, 6},
        {"prev early on the first track plays the last", Button::Prev, 1, 0, 6},
        {"next on the last track plays the first", Button::Next, 6, 5, 1},
        {"next on a middle track plays the next", Button::Next, 3, 5, 4},
        {"prev late on a middle track restarts it", Button::Prev, 4, 10, 4},
        {"prev early on a middle track plays the one before", Button::Prev, 4, 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        playTrack(c.track, c.secondsIn);
        // The start counter runs on across the cases, so each one compares with its own baseline;
        // a second start would show as +2.
        const int startsBefore = h.clock().log().starts;
        F.M->press(c.button);
        EXPECT_EQ(F.M->Track(), c.expected);
        EXPECT_EQ(position(), (TmsfTime{static_cast<unsigned>(c.expected), 0, 0, 0}));
        EXPECT_EQ(F.M->Mode(), kModePlaying);
        // The handler's play and the step the button takes by itself make one play.
        testing::settle();
        EXPECT_EQ(h.clock().log().starts, startsBefore + 1);
        EXPECT_EQ(position(), (TmsfTime{static_cast<unsigned>(c.expected), 0, 0, 0}));
    }
}

TEST_F(Transport, RandomPlayJumpsAnywhereOnTheDisc)
{
    F.state.setRandomFlag(1);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        playTrack(3, 5);
        F.M->press(i % 2 ? Button::Next : Button::Prev);
        const int t = F.M->Track();
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 6);
        ASSERT_EQ(position(), (TmsfTime{static_cast<unsigned>(t), 0, 0, 0}));
        seen.insert(t);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(Transport, PauseAndPlaySwitchTheMonitorOffAndOn)
{
    playTrack(2, 4);
    F.M->press(Button::Pause);
    EXPECT_EQ(F.M->Mode(), kModePaused);
    EXPECT_EQ(F.M->UpdateInterval(), 0);
    F.M->press(Button::Play);
    EXPECT_EQ(F.M->Mode(), kModePlaying);
    EXPECT_EQ(F.M->UpdateInterval(), 1000);
    // The test has not advanced the clock since playTrack(), so resuming must find the same 4
    // seconds, not the track's start.
    EXPECT_EQ(position(), (TmsfTime{2, 0, 4, 0}));
}

TEST_F(Transport, AfterStopNothingRestartsThePlayerUntilPlay)
{
    playTrack(4, 3);
    QSignalSpy updates(F.M, &MediaControl::StatusUpdate);
    F.M->press(Button::Stop);
    EXPECT_EQ(F.Info->panelText(1), "Stop");
    EXPECT_EQ(F.M->Track(), 1);
    EXPECT_EQ(F.M->From(), 1u);
    EXPECT_EQ(F.M->UpdateInterval(), 0);
    // Longer than the 1000 ms interval used while playing, so a monitor left running would have
    // time to report.
    QTest::qWait(1500);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(F.M->Mode(), kModeStopped);
    EXPECT_EQ(F.Info->panelText(1), "Stop");

    F.M->press(Button::Play);
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
    EXPECT_TRUE(updates.wait(3000));
    EXPECT_EQ(F.Info->panelText(1), "[01]00:00(00:30)");
}

}  // namespace
}  // namespace rondalin
