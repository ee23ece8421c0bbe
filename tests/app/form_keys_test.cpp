// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/form_harness.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;
using testing::showActive;

// Media keys carry no text; QTest would look for one otherwise.
void pressKey(Form &form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, form.focusWidget(), key, QString(), modifiers);
}

// Where the playing stands after a media key: the mode and the track being heard.
struct Step {
    Qt::Key key;
    int mode;
    int track;
};

TEST(MediaKeys, PressTheMediaControlsOwnButtons)
{
    FormHarness h;
    Form &form = h.activeWith(8);
    // Each key does what a click on its button does: Next on the last track wraps to the first,
    // Prev on the first goes to the last, Stop shows "Stop".
    const Step steps[] = {
        {Qt::Key_MediaPlay, kModePlaying, 1},
        {Qt::Key_MediaNext, kModePlaying, 2},
        {Qt::Key_MediaPrevious, kModePlaying, 1},
        {Qt::Key_MediaPrevious, kModePlaying, 8},
        {Qt::Key_MediaNext, kModePlaying, 1},
        {Qt::Key_MediaPause, kModePaused, 1},
        {Qt::Key_MediaTogglePlayPause, kModePlaying, 1},
        {Qt::Key_MediaTogglePlayPause, kModePaused, 1},
        {Qt::Key_MediaStop, kModeStopped, 1},
    };
    for (const Step &step : steps) {
        pressKey(form, step.key);
        EXPECT_EQ(form.M->Mode(), step.mode) << "after key " << step.key;
        EXPECT_EQ(form.M->device().trackAt(form.M->device().positionLsn()), step.track) << "after key " << step.key;
    }
    EXPECT_EQ(form.Info->panelText(1), "Stop");
    EXPECT_EQ(form.M->UpdateInterval(), 0);
}

// Next and Prev move to another track without a change of mode; the list's mark follows at once.
TEST(MediaKeys, TheTrackButtonsMarkTheTrackAKeyMovedTo)
{
    FormHarness h;
    Form &form = h.activeWith(3);
    pressKey(form, Qt::Key_MediaPlay);
    ASSERT_TRUE(form.z(1)->isChecked());

    pressKey(form, Qt::Key_MediaNext);
    EXPECT_FALSE(form.z(1)->isChecked());
    EXPECT_TRUE(form.z(2)->isChecked());
    EXPECT_EQ(form.z(2)->accessibleDescription(), "Track 2, 1 minute 2 seconds, playing");

    pressKey(form, Qt::Key_MediaPrevious);
    EXPECT_TRUE(form.z(1)->isChecked());
    EXPECT_FALSE(form.z(2)->isChecked());
}

TEST(MediaKeys, DoNothingWithoutADisc)
{
    FormHarness h;
    h.addEmptyDrive("/dev/sr0");
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(showActive(form));
    pressKey(form, Qt::Key_MediaStop);
    EXPECT_EQ(form.Info->panelText(1), "No disk");
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
}

TEST(QuitKey, CtrlQClosesTheWindowAndShutsThePlayerDown)
{
    FormHarness h;
    Form &form = h.activeWith(3);
    pressKey(form, Qt::Key_MediaPlay);
    ASSERT_EQ(form.M->Mode(), kModePlaying);

    QTest::keyClick(form.focusWidget(), Qt::Key_Q, Qt::ControlModifier);

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
}

}  // namespace
}  // namespace rondalin
