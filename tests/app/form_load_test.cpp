// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>

#include "support/event_wait.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::numberedLabel;

struct ProbeCase {
    const char *name;
    QStringList listed;
    QStringList withDisc;    // listed drives that hold a 3-track disc
    QStringList emptyDrives;  // listed drives that are drives but hold no disc
    QStringList expectedOpens;
    QString expectedDrive;
    int expectedTracks;
};

class Probe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, TriesEveryDriveFirstToLastAndLoadsWhatItFound)
{
    const ProbeCase &c = GetParam();
    FormHarness h;
    for (const QString &d : c.withDisc)
        h.addDisc(d, numberedDisc(3));
    for (const QString &d : c.emptyDrives)
        h.addEmptyDrive(d);
    Form &form = h.load(c.listed);

    EXPECT_EQ(h.openLog(), c.expectedOpens);
    EXPECT_EQ(form.Drive1->designation(), c.expectedDrive);
    EXPECT_EQ(form.M->FileName(), c.expectedDrive);
    EXPECT_EQ(form.M->Tracks(), c.expectedTracks);
    if (c.expectedTracks > 0) {
        EXPECT_EQ(form.z(1)->text(), numberedLabel(1));
        EXPECT_EQ(h.outerHeight(), h.pixelsY(1485));
        EXPECT_TRUE(form.Info->panelText(1).isEmpty());
    } else {
        EXPECT_EQ(form.Info->panelText(1), "No disk");
        EXPECT_TRUE(form.z(1)->text().isEmpty());
        // No layout pass: the window keeps its design size, the same compact strip.
        EXPECT_EQ(form.height(), h.pixelsY(1095));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormLoad, Probe,
    ::testing::Values(
        // Every listed drive is tried in order; the probe stops at the disc, and TrackLoad opens it again.
        ProbeCase{"floppy_hard_disk_cd", {"/dev/fd0", "/dev/sda", "/dev/sr0"}, {"/dev/sr0"}, {},
                  {"/dev/fd0", "/dev/sda", "/dev/sr0", "/dev/sr0"}, "/dev/sr0", 3},
        ProbeCase{"stops_at_the_first_disc", {"/dev/sr0", "/dev/sr1", "/dev/sr2"}, {"/dev/sr1", "/dev/sr2"}, {},
                  {"/dev/sr0", "/dev/sr1", "/dev/sr1"}, "/dev/sr1", 3},
        // Nothing found: the last drive stays selected and is loaded.
        ProbeCase{"no_disc_anywhere", {"/dev/fd0", "/dev/sr0", "/dev/sr1"}, {}, {"/dev/sr0", "/dev/sr1"},
                  {"/dev/fd0", "/dev/sr0", "/dev/sr1", "/dev/sr1"}, "/dev/sr1", 0},
        // With two drives, a disc in the first is found.
        ProbeCase{"disc_only_in_the_first_drive", {"/dev/sr0", "/dev/sr1"}, {"/dev/sr0"}, {"/dev/sr1"},
                  {"/dev/sr0", "/dev/sr0"}, "/dev/sr0", 3},
        ProbeCase{"single_entry_with_disc", {"/dev/sr0"}, {"/dev/sr0"}, {}, {"/dev/sr0", "/dev/sr0"}, "/dev/sr0", 3},
        ProbeCase{"single_entry_empty", {"/dev/sr0"}, {}, {"/dev/sr0"}, {"/dev/sr0", "/dev/sr0"}, "/dev/sr0", 0},
        // Without drives the probe does nothing; the load opens the empty designation and finds nothing.
        ProbeCase{"no_drives", {}, {}, {}, {""}, "", 0}),
    [](const ::testing::TestParamInfo<ProbeCase> &info) { return std::string(info.param.name); });

TEST(FormLoad, MovesTheWindowToTheTopLeftCorner)
{
    FormHarness h;
    Form &form = h.make({});
    form.move(300, 200);
    form.Form_Load();
    EXPECT_EQ(form.pos(), QPoint(0, 0));
}

TEST(FormLoad, LeavesTheDiscStoppedAtTrackOne)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(4));
    Form &form = h.load({"/dev/sr0"});
    EXPECT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_EQ(form.M->Track(), 1);
    EXPECT_EQ(form.M->TimeFormat(), kFormatTmsf);
    EXPECT_EQ(h.clock().log().starts, 0);
}

// A first start on a machine without a drive says why the box is empty and what to do.
TEST(FormLoad, WithoutADriveTheDriveBoxAndTheStatusLineSaySo)
{
    FormHarness h;
    Form &form = h.load({});
    ASSERT_EQ(form.Drive1->entryCount(), 0);
    EXPECT_EQ(form.Info->panelText(1), "No disk");
    EXPECT_TRUE(form.Drive1->toolTip().startsWith("No CD drive was found.")) << form.Drive1->toolTip().toStdString();
    EXPECT_TRUE(form.Drive1->toolTip().contains("rondalin /path/to/disc.cue"));
    EXPECT_EQ(form.Drive1->accessibleDescription(), form.Drive1->toolTip());
    // The status bar's note says it too, and what to do.
    EXPECT_TRUE(testing::spinUntil([&] { return !form.Info->noteSentences().isEmpty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(form.Info->noteMark(), "No drive");
    EXPECT_EQ(form.Info->toolTip(), "No CD drive was found: connect one, or open a disc image's cue sheet or TOC file "
                                    "with Rondalin (rondalin /path/to/disc.cue).");

    // With a drive, empty or not, the tips are the drive's and what plays.
    FormHarness withDrive;
    withDrive.addEmptyDrive("/dev/sr0");
    Form &other = withDrive.load({"/dev/sr0"});
    EXPECT_EQ(other.Drive1->toolTip(), "/dev/sr0");
    EXPECT_TRUE(other.Info->toolTip().isEmpty()) << other.Info->toolTip().toStdString();
}

TEST(DriveChange, PickingAnotherDriveLoadsItsDisc)
{
    FormHarness h;
    h.addEmptyDrive("/dev/sr0");
    h.addDisc("/dev/sr1", numberedDisc(12));
    Form &form = h.load({"/dev/sr0", "/dev/sr1", "/dev/sr2"});
    ASSERT_EQ(form.M->Tracks(), 12);

    // The user goes up to the first drive: it is empty.
    form.Drive1->setFocus();
    QTest::keyClick(form.Drive1, Qt::Key_Up);
    EXPECT_EQ(form.M->FileName(), "/dev/sr0");
    EXPECT_EQ(form.Info->panelText(1), "No disk");
    EXPECT_FALSE(form.x->isVisibleTo(&form));
    EXPECT_TRUE(form.z(1)->text().isEmpty());

    // And back down to the disc.
    QTest::keyClick(form.Drive1, Qt::Key_Down);
    EXPECT_EQ(form.M->FileName(), "/dev/sr1");
    EXPECT_EQ(form.z(10)->text(), numberedLabel(10));
    EXPECT_TRUE(form.x->isVisibleTo(&form));
    EXPECT_EQ(h.openLog().count("/dev/sr1"), 3);
    EXPECT_EQ(h.openLog().count("/dev/sr0"), 2) << "tried at start-up, then picked";
}

// A disc image opened as a file (from the command line, a second start or the desktop) is
// listed in the drive box, picked, and played from its first track, even after Stop; opened
// again, it is not listed twice.
TEST(DriveChange, AnImageOpenedAsAFileIsListedPickedAndPlayed)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(4));
    h.addDisc("/music/Live.cue", numberedDisc(7));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    form.pressMediaButton(MediaControl::Button::Stop);
    ASSERT_EQ(form.M->UpdateInterval(), 0);

    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(form.openImage("/music/Live.cue"));
        EXPECT_EQ(form.Drive1->entryCount(), 2);
        EXPECT_EQ(form.Drive1->designation(), "/music/Live.cue");
        EXPECT_EQ(form.M->Tracks(), 7);
        EXPECT_EQ(form.M->Mode(), kModePlaying);
        EXPECT_EQ(form.M->heard().track, 1);
    }
    // Nothing there: false, and the box says which it tried.
    EXPECT_FALSE(form.openImage("/music/Gone.toc"));
    EXPECT_EQ(form.Drive1->designation(), "/music/Gone.toc");
    EXPECT_EQ(form.Info->panelText(1), "No disk");
}

TEST(FormUnload, ClosingTheWindowStopsAndClosesTheDevice)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(4));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    form.z(2)->click();
    ASSERT_EQ(form.M->Mode(), kModePlaying);

    EXPECT_TRUE(form.close());
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
    EXPECT_EQ(form.M->Tracks(), 0);
    EXPECT_FALSE(h.clock().log().running);
}

}  // namespace
}  // namespace rondalin
