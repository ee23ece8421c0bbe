// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "disc/packed_time.h"
#include "support/event_wait.h"
#include "support/form_harness.h"
#include "support/scripted_drive.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::numberedLabel;

// Goes through the bar's own step action, so the value change reaches the form as it would for a
// user; four steps from 1 give 5.
void stepDown(Form &form, int steps)
{
    for (int i = 0; i < steps; ++i)
        form.x->bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// Button n carries track firstTrack + n - 1, so from 5 the tenth shows 14. The disc needs at least
// firstTrack + 9 tracks.
void expectButtonsFrom(Form &form, int firstTrack)
{
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(form.z(n)->text(), numberedLabel(firstTrack + n - 1)) << "button " << n;
}

TEST(Scrolling, AFourteenTrackDiscAtFiveShowsTracksFiveToFourteenAndPlaysTheClickedOne)
{
    FormHarness h;
    Form &form = h.expandedWith(14);
    stepDown(form, 4);
    ASSERT_EQ(form.x->value(), 5);
    expectButtonsFrom(form, 5);
    // The keyboard goes back to the transport buttons.
    EXPECT_TRUE(qobject_cast<QToolButton *>(form.focusWidget()));
    EXPECT_EQ(form.focusWidget()->parentWidget(), FormHarness::mediaButtons(form));

    QTest::mouseClick(form.z(3), Qt::LeftButton);

    EXPECT_EQ(form.M->Track(), 7);
    EXPECT_EQ(form.M->From(), 7u);
    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(form.M->UpdateInterval(), 1000);
    EXPECT_EQ(form.M->device().positionLsn(), form.M->device().trackStart(7));
    EXPECT_EQ(decodeTmsf(form.M->Position()), (TmsfTime{7, 0, 0, 0}));
    // One click, one play, from the first sector of the track.
    testing::settle();
    EXPECT_EQ(h.clock().log().starts, 1);
    h.clock().log().record = true;
    ASSERT_EQ(h.clock().advanceSectors(1), kBytesPerSector);
    std::int16_t first = 0;
    std::memcpy(&first, h.clock().log().heard.data(), 2);
    EXPECT_EQ(first, testing::scriptedSample(form.M->device().trackStart(7), 0));
}

TEST(Scrolling, TheLabelsFollowTheThumbWhileItIsDragged)
{
    FormHarness h;
    Form &form = h.expandedWith(30);
    // While the slider is held down the labels must already follow, so both positions are checked
    // before the release.
    form.x->bar()->setSliderDown(true);
    form.x->bar()->setSliderPosition(17);
    expectButtonsFrom(form, 17);
    form.x->bar()->setSliderPosition(21);
    expectButtonsFrom(form, 21);
    form.x->bar()->setSliderDown(false);
    EXPECT_EQ(form.x->value(), 21);
    expectButtonsFrom(form, 21);
}

TEST(Scrolling, TheWheelOverTheListMovesIt)
{
    FormHarness h;
    Form &form = h.expandedWith(40);
    const QPoint over = form.z(4)->rect().center();
    // A delta of -120 is one wheel notch downwards. How many steps that makes depends on the
    // system's setting, so the labels are compared with whatever value results.
    QWheelEvent wheel(over, form.z(4)->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.z(4), &wheel);
    ASSERT_GT(form.x->value(), 1);
    expectButtonsFrom(form, form.x->value());
}

TEST(Scrolling, TheLastPageEndsWithTheLastTrack)
{
    FormHarness h;
    Form &form = h.expandedWith(99);
    form.x->bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // The last first track is 99 - 10 + 1 = 90, which puts track 99 on button 10.
    EXPECT_EQ(form.x->value(), 90);
    expectButtonsFrom(form, 90);
}

// The buttons and the bar agree after a reload, so every track of the new disc can be reached.
TEST(Scrolling, AReloadKeepsTheValueAsFarAsTheNewRangeAllowsAndTheButtonsFollowIt)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(20));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    stepDown(form, 8);
    ASSERT_EQ(form.x->value(), 9);

    drive->insert(numberedDisc(14));
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);
    EXPECT_EQ(form.x->value(), 5);
    expectButtonsFrom(form, 5);

    form.x->bar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(form.x->value(), 4);
    expectButtonsFrom(form, 4);
    form.x->bar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(form.x->value(), 5);
    EXPECT_EQ(form.z(10)->text(), numberedLabel(14));
}

TEST(TrackButtons, AClickOnAnEmptyButtonDoesNothing)
{
    FormHarness h;
    Form &form = h.expandedWith(5);
    const std::uint32_t from = form.M->From();
    for (int n : {6, 10}) {
        QTest::mouseClick(form.z(n), Qt::LeftButton);
        EXPECT_EQ(form.M->Mode(), kModeStopped) << "button " << n;
        EXPECT_EQ(form.M->Track(), 1);
        EXPECT_EQ(form.M->From(), from);
    }
    for (qint16 index : {0, 11, -1})
        FormHarness::trackList(form).z_Click(index);
    EXPECT_EQ(form.M->Mode(), kModeStopped);
    testing::settle();
    EXPECT_EQ(h.clock().log().starts, 0);
}

TEST(TrackButtons, AClickWhilePausedPlaysTheTrackAndRestartsTheStatusUpdates)
{
    FormHarness h;
    Form &form = h.expandedWith(8);
    QTest::mouseClick(form.z(2), Qt::LeftButton);
    // 300 sectors are four seconds at 75 a second, so the pause falls inside track 2 and the next
    // click has a position to leave behind.
    h.clock().advanceSectors(300);
    form.M->setCommand("Pause");
    form.M->setUpdateInterval(0);
    ASSERT_EQ(form.M->Mode(), kModePaused);

    QTest::mouseClick(form.z(5), Qt::LeftButton);

    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(form.M->Track(), 5);
    EXPECT_EQ(form.M->UpdateInterval(), 1000);
    EXPECT_EQ(decodeTmsf(form.M->Position()), (TmsfTime{5, 0, 0, 0}));
    h.clock().advanceSectors(75);
    EXPECT_EQ(decodeTmsf(form.M->Position()), (TmsfTime{5, 0, 1, 0}));
}

}  // namespace
}  // namespace rondalin
