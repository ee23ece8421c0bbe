// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QStringList>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/form.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

// What a screen reader is told of the changes that are no transport press, read where a reader
// reads it (the status bar's notifications, as Qt hands them to the platform), and the status
// line as a reader is given it: in words.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::FormHarness;
using testing::numberedDisc;

// Every announcement the status bar makes, in order.
class Notifications {
public:
    explicit Notifications(StatusBar &bar)
    {
        QObject::connect(&bar, &StatusBar::announced, &m_context, [this](const QString &message) { m_heard << message; });
    }
    // What was told since the last call: once `count` were told, and a moment more for any
    // that should not be.
    QStringList since(qsizetype count)
    {
        // A shortfall shows in the comparison that follows.
        (void)QTest::qWaitFor([&] { return m_heard.size() >= count; }, 5000);
        QTest::qWait(700);
        return std::exchange(m_heard, {});
    }

private:
    QObject m_context;
    QStringList m_heard;
};

TEST(ChangeAnnouncements, ADrivePickedReloadADiscPutInAndATrayClosedAreEachToldOnce)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    auto second = h.addDisc("/dev/sr1", numberedDisc(5));
    Form &form = h.load({"/dev/sr0", "/dev/sr1"});
    ASSERT_TRUE(testing::showActive(form));
    form.M->updateStatusNow();
    Notifications heard(*form.Info);

    // The drive box: which drive, then what plays.
    form.Drive1->setFocus();
    QTest::keyClick(form.Drive1, Qt::Key_Down);
    form.M->updateStatusNow();
    EXPECT_EQ(heard.since(2), QStringList({"Drive sr1", "Playing, Track 1"}));

    // Reload, which plays the disc from its start again.
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);
    form.M->updateStatusNow();
    EXPECT_EQ(heard.since(2), QStringList({"Disc read again", "Playing, Track 1"}));

    // Another disc swapped in under the player.
    second->insert(numberedDisc(4));
    form.M->device().checkDrive();
    testing::settle();
    form.M->updateStatusNow();
    EXPECT_EQ(heard.since(2), QStringList({"A disc is in: 4 tracks", "Playing, Track 1"}));

    // The tray opened while stopped, and closed on the same disc: the tray's note, then the
    // tray closed and the disc, then the status that stands, for nothing plays after Stop.
    form.pressMediaButton(MediaControl::Button::Stop);
    heard.since(1);
    second->openTray();
    form.M->device().checkDrive();
    testing::settle();
    EXPECT_EQ(heard.since(1), QStringList({"The tray of /dev/sr1 is open: put a disc in and close it."}));
    second->insert(numberedDisc(4));
    form.M->device().checkDrive();
    testing::settle();
    EXPECT_EQ(heard.since(3), QStringList({"Tray closed", "A disc is in: 4 tracks", "Stop"}));
}

// A disc image picked is called a disc image, by its file's name.
TEST(ChangeAnnouncements, ADiscImageIsToldByItsFileName)
{
    EXPECT_EQ(ChangeAnnouncer::drivePickedText("/dev/sr0"), "Drive sr0");
    EXPECT_EQ(ChangeAnnouncer::drivePickedText("/home/ann/Music/Live at Home.cue"), "Disc image Live at Home.cue");
}

// The status line is shown in figures and read in words, to the second it shows.
TEST(ChangeAnnouncements, TheStatusLineIsReadInWords)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(8));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(testing::showActive(form));
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    QTest::mouseClick(form.z(8), Qt::LeftButton);
    h.clock().advanceSectors(52 * kFramesPerSecond + 10);
    form.M->updateStatusNow();
    ASSERT_EQ(form.Info->panelText(1), "[08]00:52(01:08)");
    EXPECT_EQ(form.Info->spokenText(), "Track 8, 52 seconds of 1 minute 8 seconds");
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(form.Info);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->textInterface(), nullptr);
    EXPECT_EQ(bar->textInterface()->text(0, -1), form.Info->spokenText());
    EXPECT_EQ(bar->text(QAccessible::Value), form.Info->spokenText());
    // The bar is a stop of the Tab order: the line can be read whenever the user likes.
    EXPECT_NE(form.Info->focusPolicy() & Qt::TabFocus, 0);

    form.pressMediaButton(MediaControl::Button::Stop);
    EXPECT_EQ(form.Info->panelText(1), "Stop");
    EXPECT_EQ(bar->textInterface()->text(0, -1), "Stop");
}

}  // namespace
}  // namespace rondalin
