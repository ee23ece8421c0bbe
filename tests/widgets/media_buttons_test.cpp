// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "device/media_control.h"
#include "widgets/media_buttons.h"

using namespace rondalin;
using Button = MediaControl::Button;

namespace {

// GoogleTest builds a new fixture for each test, so no mode or focus carries over from one to the
// next.
struct MediaButtonsTest : ::testing::Test {
    MediaButtons view;
    void SetUp() override { view.resize(145, 25); }
    QToolButton *b(Button which) const { return view.button(which); }
};

}  // namespace

TEST_F(MediaButtonsTest, ButtonsAreNamedAndSayWhichWasPressed)
{
    // The order must match the Button enum, because the loop index is cast to a button and also
    // picks the name.
    const char *names[] = {"Prev", "Next", "Play", "Pause", "Stop", "Eject"};
    // Comes before the clicks because click() does nothing on a disabled button.
    view.showMode(kModeStopped);
    QSignalSpy pressed(&view, &MediaButtons::pressed);
    for (int i = 0; i < MediaControl::kButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        EXPECT_EQ(b(which)->accessibleName(), QString(names[i]));
        EXPECT_EQ(b(which)->toolTip(), QString(names[i]));
        b(which)->click();
        ASSERT_EQ(pressed.count(), i + 1);
        EXPECT_EQ(pressed.last().at(0).value<Button>(), which);
    }
}

// The mode shows as the checked button; a click does not toggle what the mode says.
TEST_F(MediaButtonsTest, TheModeShowsInTheButtons)
{
    struct Case {
        int mode;
        Button checked;
        bool transportEnabled;
    };
    const Case cases[] = {
        {kModePlaying, Button::Play, true},  {kModePaused, Button::Pause, true},
        {kModeStopped, Button::Stop, true},  {kModeOpen, Button::Eject, false},
    };
    for (const Case &c : cases) {
        view.showMode(c.mode);
        // Play is clicked in each mode: where it is enabled it could toggle itself, yet the
        // checked button must remain the mode's. With the tray open it is disabled.
        b(Button::Play)->click();
        for (int i = 0; i < MediaControl::kButtonCount; ++i) {
            const auto which = static_cast<Button>(i);
            EXPECT_EQ(b(which)->isChecked(), which == c.checked) << c.mode << " button " << i;
        }
        EXPECT_EQ(b(Button::Next)->isEnabled(), c.transportEnabled) << c.mode;
        EXPECT_TRUE(b(Button::Eject)->isEnabled());
    }
    view.showMode(kModeNotReady);
    for (Button which : {Button::Prev, Button::Next, Button::Play, Button::Pause, Button::Stop})
        EXPECT_FALSE(b(which)->isEnabled());
    EXPECT_TRUE(b(Button::Eject)->isEnabled());
}

TEST_F(MediaButtonsTest, KeyboardMovesAlongTheRowAndPresses)
{
    view.showMode(kModeStopped);
    view.show();
    view.activateWindow();
    // A widget reports the focus only in an active window, so the checks below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Play and then Stop take the focus, so takeFocus has to pick the more recent one rather than
    // a fixed button.
    b(Button::Play)->setFocus();
    b(Button::Stop)->setFocus();
    view.takeFocus();  // back to the one that had it last
    EXPECT_TRUE(b(Button::Stop)->hasFocus());
    b(Button::Play)->setFocus();
    QSignalSpy pressed(&view, &MediaButtons::pressed);
    QTest::keyClick(b(Button::Play), Qt::Key_Right);
    EXPECT_TRUE(b(Button::Pause)->hasFocus());
    QTest::keyClick(b(Button::Pause), Qt::Key_Left);
    QTest::keyClick(b(Button::Play), Qt::Key_Return);
    // One signal after three keys shows that the arrows moved the focus without pressing anything.
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.last().at(0).value<Button>(), Button::Play);
    QTest::keyClick(b(Button::Play), Qt::Key_Left);
    QTest::keyClick(b(Button::Next), Qt::Key_Left);
    EXPECT_TRUE(b(Button::Prev)->hasFocus());
    QTest::keyClick(b(Button::Prev), Qt::Key_Left);  // wraps to the last
    EXPECT_TRUE(b(Button::Eject)->hasFocus());
    // With the tray open only Eject can act, and focus stays on it.
    view.showMode(kModeOpen);
    QTest::keyClick(b(Button::Eject), Qt::Key_Right);
    EXPECT_TRUE(b(Button::Eject)->hasFocus());
}
