// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows and does right after a change of state, whatever made it: random play
// switched off in the middle of a random track, a change of disc or drive while paused, a key
// on any control, a press or a change while playing, a track without titles, the disc's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "disc/packed_time.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::ScriptedDisc;
using Button = MediaControl::Button;

// As the user picks a drive from the box.
void pickDrive(Form &F, int entry)
{
    F.Drive1->setCurrentIndex(entry);
    emit F.Drive1->activated(entry);
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    testing::settle();
}

// Random off while a random jump's track plays: that play was to hold one track, but the
// user now wants the disc in order, so the next track follows it and not track 1.
TEST(BetweenStates, RandomOffAfterARandomJumpGoesOnInOrder)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        FormHarness h;
        h.addDisc("/dev/sr0", ScriptedDisc::uniform(30, 2));
        Form &F = h.load({"/dev/sr0"});
        click(F.Toolbar1->button(kRandom));
        h.playTrack(8, 1);
        h.clock().playToEnd();  // a random jump comes at the end of the track
        testing::settle();
        const int jumped = h.heardTrack();
        ASSERT_GE(jumped, 1);
        h.clock().advanceSectors(kFramesPerSecond / 2);
        click(F.Toolbar1->button(kRandom));
        h.clock().playToEnd();
        testing::settle();
        F.M->updateStatusNow();
        const int expected = jumped < 30 ? jumped + 1 : 1;
        EXPECT_EQ(F.M->Mode(), kModePlaying);
        EXPECT_EQ(h.heardTrack(), expected);
        EXPECT_EQ(decodeTmsf(F.M->Position()), (TmsfTime{static_cast<unsigned>(expected), 0, 0, 0}));
    }
}

// The disc's end turns to track 1 within the play, as a track turns to the next: what is heard
// goes on from the last sector of the last track to the first of track 1 with nothing between,
// no new play is made, and the window shows track 1 the moment the turn is heard.
TEST(BetweenStates, TheDiscsEndTurnsToTrackOneWithinThePlay)
{
    FormHarness h;
    h.addDisc("/dev/sr0", ScriptedDisc::uniform(2, 1));
    Form &F = h.load({"/dev/sr0"});
    QSignalSpy told(F.Info, &StatusBar::announced);
    h.playTrack(2);
    const int starts = h.clock().log().starts;
    h.clock().log().record = true;
    constexpr int kAfterTurn = 10;
    h.clock().advanceSectors(kFramesPerSecond + kAfterTurn);

    std::vector<std::byte> expected;
    for (std::int32_t lsn = kFramesPerSecond; lsn < 2 * kFramesPerSecond + kAfterTurn; ++lsn) {
        for (int i = 0; i < kBytesPerSector / 2; ++i) {
            const std::int16_t sample = testing::scriptedSample(lsn % (2 * kFramesPerSecond), i);
            const auto *bytes = reinterpret_cast<const std::byte *>(&sample);
            expected.insert(expected.end(), bytes, bytes + 2);
        }
    }
    EXPECT_TRUE(h.clock().log().heard == expected) << "the turn is not the last sector followed by the first";
    EXPECT_EQ(h.clock().log().starts, starts);

    QSignalSpy turned(&F.M->device(), &CdAudioDevice::wentRound);
    ASSERT_TRUE(testing::spinUntil([&] { return turned.count() == 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(h.heardTrack(), 1);
    EXPECT_EQ(F.M->Mode(), kModePlaying);
    EXPECT_EQ(F.M->Track(), 1);
    EXPECT_EQ(h.status(), QStringLiteral("[01]00:00(00:01)"));
    EXPECT_TRUE(told.contains(QVariantList{QStringLiteral("End of the disc")}));
}

// Every change of disc or drive while paused leaves the player stopped on the new disc, and
// the line says so, whatever made the change.
TEST(BetweenStates, EveryChangeWhilePausedShowsStop)
{
    const struct {
        const char *name;
        std::function<void(Form &, testing::ScriptedDriveState &)> change;
    } cases[] = {
        {"Reload", [](Form &F, testing::ScriptedDriveState &) { click(F.Toolbar1->button(kReload)); }},
        {"another drive picked",
         [](Form &F, testing::ScriptedDriveState &) {
             pickDrive(F, 1);
             testing::settle();
         }},
        {"the disc swapped",
         [](Form &F, testing::ScriptedDriveState &drive) {
             drive.insert(testing::numberedDisc(6));
             F.M->device().checkDrive();
             testing::settle();
         }},
        {"the tray opened and closed on a disc",
         [](Form &F, testing::ScriptedDriveState &drive) {
             drive.openTray();
             F.M->device().checkDrive();
             testing::settle();
             drive.insert(testing::numberedDisc(6));
             F.M->device().checkDrive();
             testing::settle();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        auto drive = h.addDisc("/dev/sr0", testing::numberedDisc(5));
        h.addDisc("/dev/sr1", testing::numberedDisc(7));
        Form &F = h.load({"/dev/sr0", "/dev/sr1"});
        h.playTrack(3, 2);
        F.M->updateStatusNow();
        F.pressMediaButton(Button::Pause);
        testing::settle();
        c.change(F, *drive);
        EXPECT_EQ(F.M->Mode(), kModeStopped);
        EXPECT_EQ(h.status(), QStringLiteral("Stop"));
    }
}

// Return, keypad Enter and Space press every button the focus can be on.
TEST(BetweenStates, EnterAndSpacePressEveryControl)
{
    const struct {
        const char *name;
        std::function<QWidget *(Form &)> control;
        std::function<bool(Form &, FormHarness &)> pressed;
    } controls[] = {
        {"a track button", [](Form &F) { return F.z(2); },
         [](Form &, FormHarness &h) { return h.heardTrack() == 2; }},
        {"TrackList", [](Form &F) { return F.Toolbar1->button(kTrackList); },
         [](Form &F, FormHarness &) { return F.state.TrackListFlag() == 1; }},
        {"Random", [](Form &F) { return F.Toolbar1->button(kRandom); },
         [](Form &F, FormHarness &) { return F.state.RandomFlag() == 1; }},
        {"Reload", [](Form &F) { return F.Toolbar1->button(kReload); },
         [](Form &, FormHarness &h) { return h.openLog().size() == 3; }},  // Form_Load opened twice
        {"Next", [](Form &F) { return FormHarness::mediaButtons(F)->button(Button::Next); },
         [](Form &, FormHarness &h) { return h.heardTrack() == 2; }},
    };
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier},
    };
    for (const auto &c : controls) {
        for (const auto &k : keys) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            FormHarness h;
            Form &F = h.loadNumbered(5);
            F.M->setUpdateInterval(0);  // nothing plays but what the key starts
            QWidget *control = c.control(F);
            QTest::keyClick(control, k.key, k.modifiers);
            testing::settle();
            EXPECT_TRUE(c.pressed(F, h));
        }
    }
}

// A press or a change shows its new state on the line at once, and by the time the window
// tells of a change the old sound has stopped.
TEST(BetweenStates, ThePressAndTheChangeShowAtOnceAndTheOldSoundStops)
{
    const struct {
        const char *name;
        std::function<void(Form &, FormHarness &, testing::ScriptedDriveState &)> act;
        const char *line;
    } cases[] = {
        {"Play after Stop",
         [](Form &F, FormHarness &, testing::ScriptedDriveState &) {
             F.pressMediaButton(Button::Stop);
             F.pressMediaButton(Button::Play);
         },
         "[01]00:00(01:01)"},
        {"Next", [](Form &F, FormHarness &, testing::ScriptedDriveState &) { F.pressMediaButton(Button::Next); }, "[04]00:00(01:04)"},
        {"a track button", [](Form &, FormHarness &h, testing::ScriptedDriveState &) { h.playTrack(5); }, "[05]00:00(01:05)"},
        {"a drive picked without a disc",
         [](Form &F, FormHarness &, testing::ScriptedDriveState &) {
             pickDrive(F, 1);
         },
         "No disk"},
        {"a drive picked with a disc",
         [](Form &F, FormHarness &, testing::ScriptedDriveState &) {
             pickDrive(F, 2);
         },
         "[01]00:00(01:01)"},
        {"the tray opened by the drive's own button",
         [](Form &F, FormHarness &, testing::ScriptedDriveState &drive) {
             drive.openTray();
             F.M->device().checkDrive();
         },
         "No disk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FormHarness h;
        auto drive = h.addDisc("/dev/sr0", testing::numberedDisc(5));
        h.addEmptyDrive("/dev/sr1");
        h.addDisc("/dev/sr2", testing::numberedDisc(6));
        Form &F = h.load({"/dev/sr0", "/dev/sr1", "/dev/sr2"});
        h.playTrack(3, 2);
        F.M->updateStatusNow();
        const int startsBefore = h.clock().log().starts;
        c.act(F, h, *drive);
        testing::settle();
        EXPECT_EQ(h.status(), QString::fromLatin1(c.line));
        // The play of track 3 is over: stopped, or given way to the play just asked for.
        EXPECT_TRUE(!h.clock().log().running || h.clock().log().starts > startsBefore);
    }
}

// A track without titles is named once, by its number.
TEST(BetweenStates, ATrackWithoutTitlesIsNamedOnce)
{
    FormHarness h;
    Form &F = h.loadNumbered(3);
    const QString description = F.z(1)->accessibleDescription();
    EXPECT_EQ(description.count(QStringLiteral("Track 1")), 1) << description.toStdString();
    EXPECT_TRUE(description.startsWith(QStringLiteral("Track 1, 1 minute 1 second"))) << description.toStdString();
}

}  // namespace
}  // namespace rondalin
