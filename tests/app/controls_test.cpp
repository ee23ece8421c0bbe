// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "widgets/drive_selector.h"
#include "widgets/scroll_bar.h"
#include "widgets/status_bar.h"
#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;

QString accessibleName(QWidget *widget)
{
    // Qt owns the interface it returns, so it is not deleted here. A null interface becomes an
    // empty name, which makes a comparison fail instead of crashing the run.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

TEST(DriveSelector, RefusesAPositionThatDoesNotExistAndKeepsItsDrive)
{
    DriveSelector drives({"/dev/fd0", "/dev/sda", "/dev/sr0"});
    EXPECT_EQ(drives.entryCount(), 3);
    EXPECT_EQ(drives.selectedEntry(), 0);
    EXPECT_TRUE(drives.selectEntry(2));
    // With three entries the valid positions are 0 to 2, so 3 is the first one past the end. The
    // selection is read again after each refusal because a refused call must leave entry 2 in
    // place.
    for (int position : {3, -1, 100}) {
        EXPECT_FALSE(drives.selectEntry(position)) << position;
        EXPECT_EQ(drives.selectedEntry(), 2);
        EXPECT_EQ(drives.designation(), "/dev/sr0");
    }
}

TEST(DriveSelector, AnEmptyListSelectsNothing)
{
    DriveSelector drives({});
    EXPECT_EQ(drives.entryCount(), 0);
    // Position 0, valid in any other list, is already out of range here.
    EXPECT_FALSE(drives.selectEntry(0));
    EXPECT_TRUE(drives.designation().isEmpty());
}

TEST(DriveSelector, ReportsTheUsersPicksButNotTheProgramsSelections)
{
    DriveSelector drives({"/dev/sr0", "/dev/sr1", "/dev/sr2"});
    QSignalSpy changes(&drives, &DriveSelector::changed);
    // This really moves the selection from 0 to 1, so the count of zero shows that a program's
    // selection is silent, not that nothing happened.
    drives.selectEntry(1);
    EXPECT_EQ(changes.count(), 0);

    QTest::keyClick(&drives, Qt::Key_Down);
    EXPECT_EQ(drives.designation(), "/dev/sr2");
    EXPECT_EQ(changes.count(), 1);

    // The last entry is already selected: going further down is no change.
    QTest::keyClick(&drives, Qt::Key_Down);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(drives.toolTip(), "/dev/sr2");
}

TEST(ScrollBar, TakesAMaximumBelowItsMinimumAndKeepsItsValue)
{
    ScrollBar bar;
    // The value goes in through the Qt bar while the range is still in order. Afterwards 7 lies
    // outside 1 to -4 and must be kept all the same.
    bar.bar()->setValue(7);
    bar.setMaximum(-4);
    EXPECT_EQ(bar.minimum(), 1);
    EXPECT_EQ(bar.maximum(), -4);
    EXPECT_EQ(bar.value(), 7);
    // The Qt bar cannot show an inverted range; it stands at the minimum meanwhile.
    EXPECT_EQ(bar.bar()->minimum(), 1);
    // Qt makes the minimum the one legal value when the maximum is below it, hence 1 to 1.
    EXPECT_EQ(bar.bar()->maximum(), 1);
}

TEST(ScrollBar, ClampsItsValueIntoANewRangeWithoutReportingIt)
{
    ScrollBar bar;
    bar.setMaximum(90);
    bar.bar()->setValue(60);
    // The spy starts after the value was set to 60, so that change is not counted.
    QSignalSpy changes(&bar, &ScrollBar::changed);
    bar.setMaximum(5);
    EXPECT_EQ(bar.value(), 5);
    EXPECT_EQ(bar.bar()->value(), 5);
    // The inverted range leaves the value at 5 although the Qt bar can only stand at 1 meanwhile.
    // Widening to 20 must bring back 5, not the 1 that the Qt bar showed.
    bar.setMaximum(-4);
    bar.setMaximum(20);
    EXPECT_EQ(bar.value(), 5);
    EXPECT_EQ(changes.count(), 0);
}

TEST(ScrollBar, ReportsStepsAsChangesAndADragAsScrollingThenOneChange)
{
    ScrollBar bar;
    bar.setMaximum(5);
    QSignalSpy changes(&bar, &ScrollBar::changed);
    QSignalSpy scrolls(&bar, &ScrollBar::scrolling);

    bar.bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.value(), 2);
    EXPECT_EQ(changes.count(), 1);

    // While the slider is held down, positions 3 and 4 give two scrolling signals and no change.
    // The release reports the final position once, which takes the count of changes from 1 to 2.
    bar.bar()->setSliderDown(true);
    bar.bar()->setSliderPosition(3);
    bar.bar()->setSliderPosition(4);
    EXPECT_EQ(scrolls.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    bar.bar()->setSliderDown(false);
    EXPECT_EQ(bar.value(), 4);
    EXPECT_EQ(changes.count(), 2);
}

TEST(StatusBar, HasOnePanel)
{
    StatusBar status;
    status.setPanelText(1, "No disk");
    // Panels are numbered from 1. Text for panel 2 is dropped, and reading panel 2 or 0 gives an
    // empty string.
    status.setPanelText(2, "elsewhere");
    EXPECT_EQ(status.panelText(1), "No disk");
    EXPECT_TRUE(status.panelText(2).isEmpty());
    EXPECT_TRUE(status.panelText(0).isEmpty());
}

TEST(Window, IsAFixedSizeWindowWithCaptionIconAndNoMaximiseButton)
{
    FormHarness h;
    Form &form = h.make({});
    EXPECT_EQ(form.windowTitle(), "Rondalin");
    EXPECT_FALSE(form.windowIcon().isNull());
    // value(0) yields an invalid size if the icon has no sizes, so the check fails without reading
    // past the list.
    EXPECT_EQ(form.windowIcon().availableSizes().value(0), QSize(32, 32));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.size(), QSize(h.pixelsX(2175), h.pixelsY(1095)));
    EXPECT_EQ(form.font().pointSize(), 9);
    EXPECT_EQ(form.z(1)->font().pointSize(), 12);
    EXPECT_EQ(form.z(1)->font().family(), form.font().family());
}

TEST(Window, ControlsStandWhereTheDesignPutsThem)
{
    FormHarness h;
    Form &form = h.make({"/dev/sr0"});
    EXPECT_EQ(form.Drive1->parentWidget(), form.Toolbar1);
    EXPECT_EQ(form.Drive1->geometry(), QRect(h.pixelsX(1200), h.pixelsY(50), h.pixelsX(855), h.pixelsY(300)));
    EXPECT_EQ(form.Toolbar1->geometry(), QRect(0, 0, h.pixelsX(2175), h.pixelsY(420)));
    EXPECT_EQ(FormHarness::mediaButtons(form)->geometry(), QRect(0, h.pixelsY(450), h.pixelsX(2175), h.pixelsY(375)));
    EXPECT_EQ(form.Info->geometry(), QRect(0, h.pixelsY(840), h.pixelsX(2175), h.pixelsY(255)));
    EXPECT_EQ(form.z(4)->geometry(), QRect(0, h.pixelsY(860 + 3 * 360), h.pixelsX(1935), h.pixelsY(375)));
    EXPECT_EQ(form.x->geometry(), QRect(h.pixelsX(1920), h.pixelsY(860), h.pixelsX(255), h.pixelsY(3615)));
    EXPECT_EQ(form.x->minimum(), 1);
    EXPECT_EQ(form.x->maximum(), 10);
    EXPECT_EQ(form.x->value(), 1);
    EXPECT_EQ(form.z(1)->text(), "[00]00:00");
    EXPECT_EQ(form.z(10)->text(), "Command1");
    EXPECT_EQ(form.z(0), nullptr);
    EXPECT_EQ(form.z(11), nullptr);
    EXPECT_EQ(form.M->UpdateInterval(), 1000);
}

TEST(Window, ToolbarButtonsShowTheirImagesAndNamesInOrder)
{
    FormHarness h;
    Form &form = h.make({});
    const char *names[] = {"Reload", "TrackList", "Random"};
    ASSERT_EQ(form.Toolbar1->buttonCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        QToolButton *button = form.Toolbar1->button(i);
        EXPECT_EQ(button->toolTip(), names[i - 1]);
        EXPECT_EQ(accessibleName(button), names[i - 1]);
        EXPECT_FALSE(form.Toolbar1->isPressed(i));
        // Light grey is the images' transparent colour.
        const QImage image = FormHarness::imageList(form).image(i).pixmap(16, 16).toImage();
        ASSERT_EQ(image.size(), QSize(16, 16)) << names[i - 1];
        EXPECT_EQ(qAlpha(image.pixel(0, 15)), 0) << names[i - 1];
        EXPECT_NE(qAlpha(image.pixel(4, 8)), 0) << names[i - 1];
    }
    EXPECT_TRUE(FormHarness::imageList(form).image(4).isNull());
}

TEST(Window, EveryButtonHasAnAccessibleName)
{
    FormHarness h;
    h.addDisc("/dev/sr0", testing::numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    // A track button is named in words, as its caption reads.
    EXPECT_EQ(accessibleName(form.z(2)), "Track 2, 1 minute 2 seconds");
    for (const char *name : {"Prev", "Next", "Play", "Pause", "Stop", "Eject"}) {
        auto *button = FormHarness::mediaButtons(form)->findChild<QToolButton *>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(accessibleName(button), name);
    }
}

}  // namespace
}  // namespace rondalin
