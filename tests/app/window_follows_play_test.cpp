// SPDX-License-Identifier: GPL-3.0-or-later
// The window acts on what is heard: a press right after a track began, a data track on the
// disc, a press after Pause or Stop, random play at a boundary.
#include <gtest/gtest.h>

#include <chrono>

#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>

#include "disc/packed_time.h"
#include "playback/random_track.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::FormHarness;
using testing::ScriptedDisc;
using Button = MediaControl::Button;

ScriptedDisc audioAudioData()
{
    ScriptedDisc disc = ScriptedDisc::uniform(3, 20);
    disc.dataTracks = {3};
    return disc;
}

struct WindowFollowsPlay : ::testing::Test {
    FormHarness h;

    Form &load(ScriptedDisc disc)
    {
        h.addDisc("/dev/sr0", std::move(disc));
        return h.load({"/dev/sr0"});
    }
    void playTrack(Form &F, int t, int secondsIn)
    {
        QTest::mouseClick(F.z(t), Qt::LeftButton);
        testing::settle();
        h.clock().advanceSectors(std::int64_t{secondsIn} * kFramesPerSecond);
    }
    static TmsfTime heard(Form &F) { return decodeTmsf(F.M->Position()); }
    static QString status(Form &F) { return F.Info->panelText(1); }
};

// Prev and Next go round the audio tracks: the data track at the end is never a step's target,
// and its length is never on the status line.
TEST_F(WindowFollowsPlay, StepsGoRoundTheAudioTracksOverADataTrack)
{
    Form &F = load(audioAudioData());
    const struct {
        const char *name;
        int track, secondsIn;
        Button button;
        int expected;
    } cases[] = {
        {"next on the last audio track plays the first", 2, 5, Button::Next, 1},
        {"next early on the last audio track plays the first", 2, 0, Button::Next, 1},
        {"prev on the first track plays the last audio track", 1, 5, Button::Prev, 2},
        {"next on the first plays the second", 1, 5, Button::Next, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        playTrack(F, c.track, c.secondsIn);
        F.pressMediaButton(c.button);
        testing::settle();
        EXPECT_EQ(heard(F), (TmsfTime{static_cast<unsigned>(c.expected), 0, 0, 0}));
        EXPECT_EQ(F.M->Track(), c.expected);
        F.M->updateStatusNow();
        EXPECT_EQ(status(F), QStringLiteral("[%1]00:00(00:20)").arg(c.expected, 2, 10, QLatin1Char('0')));
    }
}

// A play that cannot be: a click on the data track's button asks nothing of the device, and a
// From on the data track fails without standing for the next Play. The music goes on, and
// Pause then Play goes on with it.
TEST_F(WindowFollowsPlay, APlayThatCannotBeLeavesPlayWorking)
{
    Form &F = load(audioAudioData());
    const struct {
        const char *name;
        void (*ask)(Form &F);
    } cases[] = {
        {"the data track's button", [](Form &F) { QTest::mouseClick(F.z(3), Qt::LeftButton); }},
        {"From on the data track",
         [](Form &F) {
             F.M->setTrack(3);
             F.M->setFrom(3);
             EXPECT_FALSE(F.M->setCommand("Play"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        playTrack(F, 1, 2);
        c.ask(F);
        testing::settle();
        EXPECT_EQ(heard(F).track, 1u);
        F.pressMediaButton(Button::Pause);
        F.pressMediaButton(Button::Play);
        testing::settle();
        EXPECT_EQ(F.M->Mode(), kModePlaying);
        h.clock().advanceSectors(kFramesPerSecond);
        EXPECT_EQ(heard(F), (TmsfTime{1, 0, 3, 0}));
    }
}

// Right after a track began by itself, Track is already the new one: Prev goes back from it
// and Next on the last track goes round, as they would a second later.
TEST_F(WindowFollowsPlay, APressRightAfterATrackBeganActsOnTheNewOne)
{
    const struct {
        const char *name;
        int playFrom;
        Button button;
        int expected;
    } cases[] = {
        {"prev as track 2 begins plays track 1", 1, Button::Prev, 1},
        {"next as the last track begins plays track 1", 2, Button::Next, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness harness;
        harness.addDisc("/dev/sr0", ScriptedDisc::uniform(3, 1));
        Form &F = harness.load({"/dev/sr0"});
        // The status run out of the way: only the boundary can tell the window.
        F.M->setUpdateInterval(0);
        QSignalSpy began(&F.M->device(), &CdAudioDevice::heardTrackChanged);
        F.M->setTrack(c.playFrom);
        F.M->setFrom(static_cast<std::uint32_t>(c.playFrom));
        ASSERT_TRUE(F.M->setCommand("Play"));
        testing::settle();
        harness.clock().advanceSectors(kFramesPerSecond + 5);
        ASSERT_TRUE(testing::spinUntil([&] { return began.count() > 0; }, 5s));
        F.pressMediaButton(c.button);
        testing::settle();
        EXPECT_EQ(heard(F), (TmsfTime{static_cast<unsigned>(c.expected), 0, 0, 0}));
    }
}

// Next and Prev after Pause or Stop play under a status line that runs, and at the end of the
// disc the player goes round.
TEST_F(WindowFollowsPlay, APressThatPlaysRunsTheStatusLine)
{
    Form &F = load(ScriptedDisc::uniform(3, 20));
    const struct {
        const char *name;
        Button halt, press;
        int expected;
    } cases[] = {
        {"pause then next", Button::Pause, Button::Next, 3},
        {"stop then next", Button::Stop, Button::Next, 2},
        {"stop then prev", Button::Stop, Button::Prev, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        playTrack(F, 2, 5);
        F.pressMediaButton(c.halt);
        F.pressMediaButton(c.press);
        testing::settle();
        EXPECT_EQ(F.M->UpdateInterval(), MediaControl::kDefaultUpdateInterval);
        h.clock().advanceSectors(2 * kFramesPerSecond);
        F.M->updateStatusNow();
        EXPECT_EQ(status(F), QStringLiteral("[%1]00:02(00:20)").arg(c.expected, 2, 10, QLatin1Char('0')));
    }
    // The last track played to its end: the disc goes on from track 1, as the next run shows.
    h.clock().playToEnd();
    testing::settle();
    F.M->updateStatusNow();
    testing::settle();
    EXPECT_EQ(F.M->Mode(), kModePlaying);
    EXPECT_EQ(heard(F), (TmsfTime{1, 0, 0, 0}));
}

// Random play: a play ends with its track, so the next track in order is never heard, and the
// next pick plays the moment it has ended, never a data track. Switched on in the middle of a
// play that runs on, it jumps when the next track begins rather than at the next status run.
TEST_F(WindowFollowsPlay, RandomPlayNeverSoundsTheNextTrackInOrderNorADataTrack)
{
    ScriptedDisc disc = ScriptedDisc::uniform(4, 1);
    disc.dataTracks = {2};
    Form &F = load(disc);
    QSignalSpy plays(&F.M->device(), &CdAudioDevice::playRequested);
    QTest::mouseClick(F.Toolbar1->button(3), Qt::LeftButton);
    ASSERT_EQ(F.state.RandomFlag(), 1);
    for (int i = 0; i < 20; ++i) {
        const int track = F.M->Track() > 0 ? F.M->Track() : 1;
        F.M->setFrom(static_cast<std::uint32_t>(track));
        ASSERT_TRUE(F.M->setCommand("Play"));
        testing::settle();
        const int playsBefore = plays.count();
        EXPECT_EQ(h.clock().playToEnd(), F.M->device().trackLengthSectors(track) * std::int64_t{kBytesPerSector});
        ASSERT_TRUE(testing::spinUntil([&] { return plays.count() > playsBefore; }, 5s)) << "no next pick";
        ASSERT_NE(F.M->Track(), 2) << "a data track was picked";
        ASSERT_EQ(heard(F).track, static_cast<unsigned>(F.M->Track()));
    }

    // Switched on while a play runs on through the disc.
    QTest::mouseClick(F.Toolbar1->button(3), Qt::LeftButton);
    F.M->setUpdateInterval(0);
    F.M->setTrack(3);
    F.M->setFrom(3);
    ASSERT_TRUE(F.M->setCommand("Play"));
    testing::settle();
    QTest::mouseClick(F.Toolbar1->button(3), Qt::LeftButton);
    int playsWhenBegun = -1;
    QObject::connect(&F.M->device(), &CdAudioDevice::heardTrackChanged, &F, [&] { playsWhenBegun = plays.count(); });
    const int playsBefore = plays.count();
    h.clock().advanceSectors(kFramesPerSecond + 5);
    ASSERT_TRUE(testing::spinUntil([&] { return playsWhenBegun >= 0; }, 5s));
    EXPECT_EQ(playsWhenBegun, playsBefore + 1) << "the jump waited for a status run";
}

}  // namespace
}  // namespace rondalin
