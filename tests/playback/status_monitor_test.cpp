// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "disc/labels.h"
#include "disc/packed_time.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::ScriptedDisc;

constexpr int kSecond = kFramesPerSecond;

// Tracks of 1:00, 1:00, 4:30, 2:00 and 0:30.
ScriptedDisc mixedDisc()
{
    return {.lengths = {60 * kSecond, 60 * kSecond, 270 * kSecond, 120 * kSecond, 30 * kSecond},
            .dataTracks = {},
            .firstLsn = 0};
}

// Members are initialised in the order they stand: the harness, the disc in its drive, then the
// form loaded from that drive. Moving F above either would load it too early.
struct StatusMonitor : ::testing::Test {
    FormHarness h;
    std::shared_ptr<testing::ScriptedDriveState> drive = h.addDisc("/dev/sr0", mixedDisc());
    Form &F = h.load({"/dev/sr0"});

    void SetUp() override { F.M->setUpdateInterval(0); }  // runs come when the test says

    // Selects track t, plays from it and moves the clock secondsIn seconds on. A failed ASSERT in
    // here leaves this helper but not the test that called it.
    void playTrack(int t, int secondsIn = 0)
    {
        F.M->setTrack(t);
        F.M->setFrom(static_cast<std::uint32_t>(t));
        ASSERT_TRUE(F.M->setCommand("Play"));
        h.clock().advanceSectors(std::int64_t{secondsIn} * kSecond);
    }

    QString status() const { return F.Info->panelText(1); }
    TmsfTime position() { return decodeTmsf(F.M->Position()); }
};

TEST_F(StatusMonitor, ShowsTheRunningTrackTimeAndLength)
{
    playTrack(3, 65);
    FormHarness::statusMonitor(F).M_StatusUpdate();
    EXPECT_EQ(status(), "[03]01:05(04:30)");
    EXPECT_EQ(F.M->Track(), 3);
    EXPECT_EQ(F.M->Mode(), kModePlaying);
}

TEST_F(StatusMonitor, ANewTrackShowsThePreviousLengthForOneRun)
{
    playTrack(3, 269);
    FormHarness::statusMonitor(F).M_StatusUpdate();
    EXPECT_EQ(status(), "[03]04:29(04:30)");
    h.clock().advanceSectors(2 * kSecond);
    FormHarness::statusMonitor(F).M_StatusUpdate();
    EXPECT_EQ(status(), "[04]00:01(04:30)");
    EXPECT_EQ(F.M->Track(), 4);
    h.clock().advanceSectors(kSecond);
    FormHarness::statusMonitor(F).M_StatusUpdate();
    EXPECT_EQ(status(), "[04]00:02(02:00)");
}

// Random play switched on during a play that runs on through the disc (a play begun in random
// play ends with its track).
TEST_F(StatusMonitor, RandomPlayJumpsWhenTheDeviceMovesOnByItself)
{
    playTrack(3, 269);
    F.state.setRandomFlag(1);
    FormHarness::statusMonitor(F).M_StatusUpdate();  // still on the selected track: no jump
    EXPECT_EQ(position(), (TmsfTime{3, 4, 29, 0}));
    h.clock().advanceSectors(2 * kSecond);
    const int startsBefore = h.clock().log().starts;
    FormHarness::statusMonitor(F).M_StatusUpdate();
    testing::settle();
    EXPECT_EQ(h.clock().log().starts, startsBefore + 1);  // the jump is one play
    const int picked = F.M->Track();
    ASSERT_GE(picked, 1);
    ASSERT_LE(picked, 5);
    // The pick plays from its start; the line shows it with the time read before the jump.
    EXPECT_EQ(status(), trackLabel(static_cast<unsigned>(picked), 0, 1) + "(04:30)");
    EXPECT_EQ(position(), (TmsfTime{static_cast<unsigned>(picked), 0, 0, 0}));
    EXPECT_EQ(F.M->Mode(), kModePlaying);
}

// In order the play itself goes round from the disc's end to track 1; a random play ends with
// its track, and the run that finds it stopped plays a pick.
TEST_F(StatusMonitor, TheEndOfTheDiscStartsItAgain)
{
    for (int random : {0, 1}) {
        SCOPED_TRACE(random);
        F.M->setUpdateInterval(0);  // the run below plays with the line running
        F.state.setRandomFlag(random);
        playTrack(5);
        h.clock().playToEnd();
        ASSERT_EQ(F.M->Mode(), random == 0 ? kModePlaying : kModeStopped);
        const int startsBefore = h.clock().log().starts;
        FormHarness::statusMonitor(F).M_StatusUpdate();
        EXPECT_EQ(F.M->Mode(), kModePlaying);
        testing::settle();
        EXPECT_EQ(h.clock().log().starts, startsBefore + random);
        const int start = F.M->Track();
        if (random == 0) {
            EXPECT_EQ(start, 1);
        }
        ASSERT_GE(start, 1);
        ASSERT_LE(start, 5);
        EXPECT_EQ(position(), (TmsfTime{static_cast<unsigned>(start), 0, 0, 0}));
    }
}

TEST_F(StatusMonitor, AnOpenDriveBlanksTheListOnEveryRun)
{
    QTest::mouseClick(F.Toolbar1->button(2), Qt::LeftButton);  // the list shown
    const int expandedHeight = F.height();
    playTrack(2, 3);
    drive->openTray();
    F.M->device().checkDrive();
    for (int run = 0; run < 2; ++run) {
        FormHarness::statusMonitor(F).M_StatusUpdate();
        // No disc, no position: the line says so and the selected track becomes 0.
        EXPECT_EQ(status(), "No disk");
        EXPECT_EQ(F.M->Track(), 0);
        for (int n = 1; n <= 10; ++n)
            EXPECT_TRUE(F.z(n)->text().isEmpty());
        EXPECT_FALSE(F.x->isVisibleTo(&F));
        EXPECT_EQ(F.height(), expandedHeight);
    }
}

TEST_F(StatusMonitor, ADiscFoundPlayingWithAnEmptyListIsReloadedAndStartedAgain)
{
    drive->openTray();
    F.M->device().checkDrive();
    FormHarness::statusMonitor(F).M_StatusUpdate();
    ASSERT_TRUE(F.z(1)->text().isEmpty());

    drive->insert(ScriptedDisc::uniform(12, 20));
    F.M->device().checkDrive();
    ASSERT_EQ(F.M->Mode(), kModeStopped);
    const int startsBefore = h.clock().log().starts;
    const int readsBefore = drive->reads;
    FormHarness::statusMonitor(F).M_StatusUpdate();  // starts it, finds it playing unlisted, and lists it
    EXPECT_EQ(F.z(1)->text(), "[01]00:20");
    EXPECT_EQ(F.z(10)->text(), "[10]00:20");
    EXPECT_TRUE(F.x->isVisibleTo(&F));
    EXPECT_EQ(F.M->Mode(), kModeStopped);  // the reload stopped it
    // The play the reload stopped in the same run never started: no stream, no read.
    testing::settle();
    EXPECT_EQ(h.clock().log().starts, startsBefore);
    EXPECT_EQ(drive->reads, readsBefore);
    FormHarness::statusMonitor(F).M_StatusUpdate();
    EXPECT_EQ(F.M->Mode(), kModePlaying);
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
}

TEST_F(StatusMonitor, StartsTheDiscWithinASecondOfStartUp)
{
    // The fixture sets its own form's update interval to 0, so a second harness is loaded here and
    // its interval left alone.
    FormHarness fresh;
    fresh.addDisc("/dev/sr0", mixedDisc());
    Form &form = fresh.load({"/dev/sr0"});
    QSignalSpy updates(form.M, &MediaControl::StatusUpdate);
    ASSERT_TRUE(updates.wait(3000));
    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(decodeTmsf(form.M->Position()), (TmsfTime{1, 0, 0, 0}));
    EXPECT_EQ(form.Info->panelText(1), "[01]00:00(01:00)");
}

}  // namespace
}  // namespace rondalin
