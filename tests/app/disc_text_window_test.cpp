// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <QAccessible>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "device/drives/cdio_drive.h"
#include "disc/packed_time.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/form_harness.h"
#include "widgets/track_button.h"

namespace rondalin {
namespace {

using testing::FormHarness;
using testing::numberedDisc;

// The interface belongs to Qt and may be null, so tests that rely on it assert that first. It
// reads the live widget, which lets a test keep the pointer and see later changes through it.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// What a reader says of a control after its role: a track button is read by its name alone,
// in words; the other controls tell a description after their name.
QString spoken(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    return iface->text(qobject_cast<TrackButton *>(widget) ? QAccessible::Name : QAccessible::Description);
}

// Tracks 1..n titled "Song n" by "Singer n", except every third, which has no title.
DiscText songs(int tracks)
{
    DiscText text;
    text.title = QStringLiteral("Tones");
    text.performer = QStringLiteral("The Band");
    for (int i = 1; i <= tracks; ++i) {
        // Tracks 3, 6, 9 and so on get an entry with neither title nor performer, which exercises
        // the fallback to the track number and the disc's performer.
        if (i % 3 == 0)
            text.tracks.push_back({});
        else
            text.tracks.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("Singer %1").arg(i)});
    }
    return text;
}

// Raises the status signal by hand, so the test decides when the form looks at the player instead
// of waiting for an update interval to pass.
void statusEvent(Form &form)
{
    emit form.M->StatusUpdate();
}

TEST(DiscTextWindow, TrackButtonsTellTitleAndPerformerWithoutChangingTheirCaptions)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5), songs(5));
    Form &form = h.load({"/dev/sr0"});

    EXPECT_EQ(form.z(1)->text(), "[01]01:01");
    // Read in words alone: the digits of the caption and a description would say it twice.
    EXPECT_EQ(accessibleOf(form.z(1))->text(QAccessible::Name), "Track 1, 1 minute 1 second, Song 1");
    EXPECT_TRUE(accessibleOf(form.z(1))->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(form.z(1)->toolTip(), "Song 1\nSinger 1");
    EXPECT_EQ(spoken(form.z(1)), "Track 1, 1 minute 1 second, Song 1");
    // No title of its own: "Track n", and the disc's performer.
    EXPECT_EQ(form.z(3)->toolTip(), "Track 3\nThe Band");
    EXPECT_EQ(spoken(form.z(3)), "Track 3, 1 minute 3 seconds");
    for (int n = 6; n <= 10; ++n) {
        EXPECT_TRUE(form.z(n)->text().isEmpty()) << n;
        EXPECT_TRUE(form.z(n)->toolTip().isEmpty()) << n;
        EXPECT_TRUE(spoken(form.z(n)).isEmpty()) << n;
    }
}

TEST(DiscTextWindow, ADiscWithoutTitlesReadsTrackN)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(2));
    Form &form = h.load({"/dev/sr0"});
    EXPECT_EQ(form.z(2)->toolTip(), "Track 2");
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 1 minute 2 seconds");
}

TEST(DiscTextWindow, ThePlayingTrackIsCheckedBoldAndSaidAndPausedIsSaidToo)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5), songs(5));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    EXPECT_FALSE(form.z(2)->isChecked());
    EXPECT_TRUE(form.Info->toolTip().isEmpty());

    QTest::mouseClick(form.z(2), Qt::LeftButton);
    ASSERT_EQ(form.M->Mode(), kModePlaying);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(form.z(n)->isChecked(), n == 2) << n;
        EXPECT_EQ(form.z(n)->font().bold(), n == 2) << n;
    }
    EXPECT_EQ(form.z(2)->text(), "[02]01:02");
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 1 minute 2 seconds, Song 2, playing");
    EXPECT_EQ(form.Info->toolTip(), "Song 2\nSinger 2\nTones");
    EXPECT_EQ(spoken(form.Info), "Playing, Song 2");

    // A second click on the playing track leaves it checked, though a click toggles a button.
    QTest::mouseClick(form.z(2), Qt::LeftButton);
    EXPECT_TRUE(form.z(2)->isChecked());

    QTest::mouseClick(FormHarness::mediaButtons(form)->button(MediaControl::Button::Pause), Qt::LeftButton);
    ASSERT_EQ(form.M->Mode(), kModePaused);
    EXPECT_TRUE(form.z(2)->isChecked());
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 1 minute 2 seconds, Song 2, paused");
    EXPECT_EQ(spoken(form.Info), "Paused, Song 2");

    QTest::mouseClick(FormHarness::mediaButtons(form)->button(MediaControl::Button::Stop), Qt::LeftButton);
    ASSERT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_FALSE(form.z(2)->isChecked());
    EXPECT_FALSE(form.z(2)->font().bold());
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 1 minute 2 seconds, Song 2");
    EXPECT_TRUE(form.Info->toolTip().isEmpty());
    EXPECT_TRUE(spoken(form.Info).isEmpty());
}

TEST(DiscTextWindow, TheMarkFollowsTheDiscToTheNextTrackAndAlongTheList)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(14), songs(14));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    QTest::mouseClick(form.z(1), Qt::LeftButton);

    // Track 1 lasts 61 seconds: a second more and the disc is in track 2.
    h.clock().advanceSectors(62 * kFramesPerSecond);
    statusEvent(form);
    EXPECT_FALSE(form.z(1)->isChecked());
    EXPECT_TRUE(form.z(2)->isChecked());
    EXPECT_EQ(form.Info->toolTip(), "Song 2\nSinger 2\nTones");

    // Scrolled by one: the playing track 2 is now on the first button.
    form.x->bar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(form.z(1)->text(), "[02]01:02");
    EXPECT_TRUE(form.z(1)->isChecked());
    EXPECT_FALSE(form.z(2)->isChecked());
    EXPECT_EQ(form.z(10)->toolTip(), "Song 11\nSinger 11");
    EXPECT_EQ(spoken(form.z(10)), "Track 11, 1 minute 11 seconds, Song 11");
}

TEST(DiscTextWindow, AnOpenedDriveTakesTheTitlesAway)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(3), songs(3));
    Form &form = h.load({"/dev/sr0"});
    drive->openTray();
    form.M->device().checkDrive();
    statusEvent(form);
    ASSERT_EQ(form.M->Mode(), kModeOpen);
    EXPECT_EQ(form.M->device().text(), nullptr);
    EXPECT_TRUE(form.z(1)->toolTip().isEmpty());
    EXPECT_TRUE(spoken(form.z(1)).isEmpty());
}

// The captions stay the same, so only the titles tell the buttons that the disc changed.
TEST(DiscTextWindow, ADiscOfTheSameLengthsWithOtherTitlesIsRetoldOnReload)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(3), songs(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_EQ(form.z(1)->toolTip(), "Song 1\nSinger 1");

    DiscText other;
    other.tracks.push_back({QStringLiteral("Other"), QString()});
    drive->insert(numberedDisc(3), other);
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);

    EXPECT_EQ(form.z(1)->text(), "[01]01:01");
    EXPECT_EQ(form.z(1)->toolTip(), "Other");
    // Reload starts the disc again at once, as the status run would within a second.
    EXPECT_EQ(spoken(form.z(1)), "Track 1, 1 minute 1 second, Other, playing");
    EXPECT_EQ(form.z(2)->toolTip(), "Track 2");
}

TEST(DiscTextWindow, TitlesFromACueImageThroughLibcdioReachTheButtons)
{
    QTemporaryDir dir;
    const std::filesystem::path cue = std::filesystem::path(dir.path().toStdString()) / "titled.cue";
    DiscImageLayout disc;
    disc.tracks = {TrackLayout{(3 * 60 + 7) * 75 + 74, false}, TrackLayout{75 * 5, false}};
    CueDiscText text;
    text.disc = {"Tones", "The Band"};
    text.tracks = {{"First Light", "Alice"}};
    ASSERT_TRUE(writeDiscImage(cue, disc, text));

    testing::ManualClock clock;
    DeviceOptions options{&CdioDrive::open, clock.factory(), std::chrono::milliseconds(0), {}};
    const QString designation = QString::fromStdString(cue.string());
    Form form({designation}, std::move(options));
    form.Form_Load();

    ASSERT_EQ(form.M->Tracks(), 2);
    EXPECT_EQ(form.z(1)->text(), "[01]03:07");
    EXPECT_EQ(form.z(1)->toolTip(), "First Light\nAlice");
    EXPECT_EQ(spoken(form.z(1)), "Track 1, 3 minutes 7 seconds, First Light");
    EXPECT_EQ(form.z(2)->toolTip(), "Track 2\nThe Band");
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 5 seconds");
}

TEST(DiscTextWindow, APreEmphasisedTrackSaysSoInItsTooltipAndDescription)
{
    QTemporaryDir dir;
    const std::filesystem::path cue = std::filesystem::path(dir.path().toStdString()) / "flagged.cue";
    DiscImageLayout disc;
    disc.tracks = {TrackLayout{75 * 5, false}, TrackLayout{75 * 6, false}};
    disc.tracks[1].preEmphasis = true;
    ASSERT_TRUE(writeDiscImage(cue, disc));

    testing::ManualClock clock;
    DeviceOptions options{&CdioDrive::open, clock.factory(), std::chrono::milliseconds(0), {}};
    Form form({QString::fromStdString(cue.string())}, std::move(options));
    form.Form_Load();

    ASSERT_EQ(form.M->Tracks(), 2);
    EXPECT_EQ(form.z(1)->toolTip(), "Track 1");
    EXPECT_EQ(spoken(form.z(1)), "Track 1, 5 seconds");
    EXPECT_EQ(form.z(2)->toolTip(), "Track 2\nPre-emphasis");
    EXPECT_EQ(spoken(form.z(2)), "Track 2, 6 seconds, pre-emphasis");
}

TEST(ScreenReader, TheStatusBarIsAStatusBarWhoseTextIsTheStatus)
{
    FormHarness h;
    h.addEmptyDrive("/dev/sr0");
    Form &form = h.load({"/dev/sr0"});
    ASSERT_EQ(form.Info->panelText(1), "No disk");

    QAccessibleInterface *bar = accessibleOf(form.Info);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    EXPECT_EQ(bar->text(QAccessible::Name), "Status");
    EXPECT_EQ(bar->text(QAccessible::Value), "No disk");
    QAccessibleTextInterface *text = bar->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, -1), "No disk");
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->text(3, 100), "disk");
    EXPECT_EQ(text->text(5, 2), "");
    // The panel inside reads its text, which is what readers that list a bar's items speak;
    // beside it, the notification and the note.
    ASSERT_EQ(bar->childCount(), 3);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), "No disk");

    form.Info->setPanelText(1, QStringLiteral("Stop"));
    EXPECT_EQ(text->text(0, -1), "Stop");
}

TEST(ScreenReader, TheWindowIsAFrameAndEveryControlIsNamed)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/fd0", "/dev/sr0"});

    EXPECT_EQ(accessibleOf(&form)->role(), QAccessible::Window);
    EXPECT_EQ(accessibleOf(&form)->text(QAccessible::Name), "Rondalin");

    QAccessibleInterface *drive = accessibleOf(form.Drive1);
    EXPECT_EQ(drive->role(), QAccessible::ComboBox);
    EXPECT_EQ(drive->text(QAccessible::Name), "Drive");
    EXPECT_EQ(drive->text(QAccessible::Value), "/dev/sr0");
    EXPECT_EQ(drive->text(QAccessible::Description), "/dev/sr0");
    ASSERT_EQ(drive->childCount(), 1);
    EXPECT_EQ(drive->indexOfChild(drive->child(0)), 0);

    EXPECT_EQ(accessibleOf(form.x->bar())->text(QAccessible::Name), "Tracks");
    EXPECT_EQ(accessibleOf(form.Toolbar1)->role(), QAccessible::ToolBar);
    EXPECT_EQ(accessibleOf(FormHarness::mediaButtons(form))->role(), QAccessible::ToolBar);
    EXPECT_EQ(accessibleOf(FormHarness::mediaButtons(form))->text(QAccessible::Name), "Media control");
}

TEST(ScreenReader, ATrackButtonIsAPlainButtonReadInWordsThatAReaderPressesToPlayIt)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3), songs(3));
    Form &form = h.load({"/dev/sr0"});
    QAccessibleInterface *button = accessibleOf(form.z(2));
    ASSERT_NE(button, nullptr);
    // A plain button: whether its track plays is said in its name, never as "checked".
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_FALSE(button->state().checkable);
    EXPECT_EQ(button->text(QAccessible::Name), "Track 2, 1 minute 2 seconds, Song 2");
    QAccessibleActionInterface *actions = button->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(form.M->Track(), 2);
    EXPECT_TRUE(form.z(2)->isChecked());
    EXPECT_FALSE(button->state().checked);
    EXPECT_EQ(button->text(QAccessible::Name), "Track 2, 1 minute 2 seconds, Song 2, playing");
    EXPECT_TRUE(button->text(QAccessible::Description).isEmpty());
    // An empty button has no name and nothing to say.
    EXPECT_TRUE(accessibleOf(form.z(4))->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(accessibleOf(form.z(4))->text(QAccessible::Description).isEmpty());
}

// The transport buttons and the toolbar's switches show a checked state, yet a reader's
// press acts as a click: Stop stops, Random switches random play and shows it pressed.
TEST(ScreenReader, TransportAndToolbarButtonsArePressedByAReader)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(form.M->setCommand("Play"));
    const auto press = [](QWidget *widget, QAccessible::Role role) {
        QAccessibleInterface *button = accessibleOf(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), role);
        ASSERT_NE(button->actionInterface(), nullptr);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // Play, Pause and Stop are one choice of three: the one that stands is chosen.
    press(FormHarness::mediaButtons(form)->button(MediaControl::Button::Stop), QAccessible::RadioButton);
    EXPECT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_EQ(form.Info->panelText(1), "Stop");
    EXPECT_TRUE(accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Stop))->state().checked);
    EXPECT_FALSE(accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Play))->state().checked);
    EXPECT_EQ(accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Pause))->role(), QAccessible::RadioButton);

    // The toolbar's switches are switches.
    EXPECT_EQ(accessibleOf(form.Toolbar1->button(2))->role(), QAccessible::CheckBox);
    press(form.Toolbar1->button(3), QAccessible::CheckBox);
    EXPECT_EQ(form.state.RandomFlag(), 1);
    EXPECT_TRUE(form.Toolbar1->button(3)->isChecked());

    // Buttons that are never shown pressed are plain buttons.
    EXPECT_EQ(accessibleOf(form.Toolbar1->button(1))->role(), QAccessible::Button);
    EXPECT_EQ(accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Prev))->role(), QAccessible::Button);
    EXPECT_EQ(accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Next))->role(), QAccessible::Button);
    // Eject only acts, even while it shows the tray open: a plain button, with no state to read.
    QAccessibleInterface *eject = accessibleOf(FormHarness::mediaButtons(form)->button(MediaControl::Button::Eject));
    EXPECT_EQ(eject->role(), QAccessible::Button);
    FormHarness::mediaButtons(form)->showMode(kModeOpen);
    EXPECT_TRUE(FormHarness::mediaButtons(form)->button(MediaControl::Button::Eject)->isChecked());
    EXPECT_FALSE(eject->state().checkable);
    EXPECT_FALSE(eject->state().checked);
}

// A press of Stop or of a track is followed by a notification of the status it brought, once
// it has settled. (That the notification and a switch's change reach a reader as events is
// seen through AT-SPI in the end-to-end tests: offscreen, Qt sends no accessibility events.)
TEST(ScreenReader, APressIsFollowedByTheStatusItBrought)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3), songs(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(form.M->setCommand("Play"));
    EXPECT_TRUE(form.Info->announcement().isEmpty());

    FormHarness::mediaButtons(form)->button(MediaControl::Button::Stop)->click();
    ASSERT_TRUE(testing::spinUntil([&] { return form.Info->announcement() == "Stop"; }, std::chrono::seconds(5)))
        << form.Info->announcement().toStdString();
    QAccessibleInterface *bar = accessibleOf(form.Info);
    ASSERT_EQ(bar->childCount(), 3);
    EXPECT_EQ(bar->child(1)->role(), QAccessible::Notification);
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), "Stop");
    EXPECT_EQ(bar->indexOfChild(bar->child(1)), 1);

    form.z(2)->click();
    ASSERT_TRUE(testing::spinUntil([&] { return form.Info->announcement() == "Playing, Song 2"; },
                                   std::chrono::seconds(5)))
        << form.Info->announcement().toStdString();
    // Told once the reader has had its turn at the one before.
    EXPECT_TRUE(testing::spinUntil([&] { return bar->child(1)->text(QAccessible::Name) == "Playing, Song 2"; },
                                   std::chrono::seconds(2)));
}

// What the player does by itself is told as a press's change is: a track that begins on its
// own by the track, and the end of the disc with the track it turns to.
TEST(ScreenReader, ATrackThatBeginsByItselfAndTheEndOfTheDiscAreTold)
{
    FormHarness h;
    h.addDisc("/dev/sr0", testing::ScriptedDisc::uniform(2, 1), songs(2));
    Form &form = h.load({"/dev/sr0"});
    form.M->setUpdateInterval(0);
    ASSERT_TRUE(form.M->setCommand("Play"));
    testing::settle();
    EXPECT_TRUE(form.Info->announcement().isEmpty());

    h.clock().advanceSectors(kFramesPerSecond + 5);
    ASSERT_TRUE(testing::spinUntil([&] { return form.Info->announcement() == "Playing, Song 2"; }, std::chrono::seconds(5)))
        << form.Info->announcement().toStdString();

    // The play goes round to track 1 by itself: the end is told, then the track it turns to.
    QSignalSpy told(form.Info, &StatusBar::announced);
    h.clock().playToEnd();
    ASSERT_TRUE(testing::spinUntil([&] { return told.count() >= 2; }, std::chrono::seconds(5)))
        << form.Info->announcement().toStdString();
    EXPECT_EQ(told.at(0).at(0).toString(), "End of the disc");
    EXPECT_EQ(told.at(1).at(0).toString(), "Playing, Song 1");
    EXPECT_EQ(form.M->Mode(), kModePlaying);
}

// Eject on a disc image, which has no tray, changes nothing, and says so rather than the status
// that goes on; on a drive it is followed by the status as any press is.
TEST(ScreenReader, EjectOnADiscImageSaysItHasNoTray)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path cue = std::filesystem::path(dir.path().toStdString()) / "two.cue";
    DiscImageLayout disc;
    disc.tracks = {TrackLayout{75 * 5, false}, TrackLayout{75 * 5, false}};
    ASSERT_TRUE(writeDiscImage(cue, disc));
    testing::ManualClock clock;
    DeviceOptions options{&CdioDrive::open, clock.factory(), std::chrono::milliseconds(0), {}};
    Form form({QString::fromStdString(cue.string())}, std::move(options));
    form.Form_Load();
    ASSERT_TRUE(form.M->setCommand("Play"));
    ASSERT_FALSE(form.M->device().hasTray());

    FormHarness::mediaButtons(form)->button(MediaControl::Button::Eject)->click();
    testing::settle();
    EXPECT_EQ(form.Info->announcement(), "A disc image has no tray");
    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_FALSE(FormHarness::mediaButtons(form)->button(MediaControl::Button::Eject)->isChecked());
    // Nothing else follows it.
    QTest::qWait(500);
    EXPECT_EQ(form.Info->announcement(), "A disc image has no tray");
}

// The window's menu, opened from the keyboard, is told as a menu, and the arrows reach each of
// its items, the one that cannot be chosen now too, which still does nothing.
TEST(ScreenReader, TheMenuIsToldAndTheArrowsReachEveryItem)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    form.show();
    QMenu *menu = FormHarness::windowMenu(form)->menu();
    ASSERT_FALSE(FormHarness::windowMenu(form)->lookAgain()->isEnabled());
    FormHarness::windowMenu(form)->popupAtFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(form.Info->announcement(), "Window menu");
    EXPECT_EQ(accessibleOf(menu)->role(), QAccessible::PopupMenu);

    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->lookUpOnline());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->lookAgain());
    QSignalSpy chosen(FormHarness::windowMenu(form)->lookAgain(), &QAction::triggered);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->checkAgainstOtherRips());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->verification());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->saveAsFlac());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->about());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->quit());
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), FormHarness::windowMenu(form)->lookUpOnline());

    // The lookup is a switch, read with its state whether it is on or off.
    QAccessibleInterface *item = accessibleOf(FormHarness::windowMenu(form)->lookUpOnline());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::CheckBox);
    EXPECT_EQ(item->text(QAccessible::Name), "Look up track titles online (MusicBrainz)");
    EXPECT_TRUE(item->state().checkable);
    EXPECT_FALSE(item->state().checked);
    EXPECT_TRUE(item->state().focused);
    EXPECT_EQ(item->parent()->object(), menu);
    menu->close();
}

// About tells the player's version, licence and home page, and leaves the player running;
// Quit, and Ctrl+Q wherever the focus is, close the window as its close button does.
TEST(WindowMenu, AboutTellsWhatThePlayerIsAndQuitCloses)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(testing::showActive(form));
    FormHarness::windowMenu(form)->about()->trigger();
    auto *about = form.findChild<QMessageBox *>("about");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    for (const char *part : {"^Rondalin \\d+\\.\\d+", "GPL-3.0-or-later", "Home page: https://\\S+"})
        EXPECT_TRUE(about->text().contains(QRegularExpression(QLatin1String(part)))) << about->text().toStdString();
    about->close();
    EXPECT_TRUE(form.isVisible());

    EXPECT_EQ(FormHarness::windowMenu(form)->quit()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    form.z(1)->setFocus();
    QTest::keyClick(form.z(1), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.M->Mode(), kModeNotReady) << "the window closed without shutting the player down";
}

// Down on the last button shown and Page Down scroll the list beneath the focused button: the
// track it now shows is told, since the focus did not move.
TEST(ScreenReader, TheTrackBeneathTheFocusIsToldWhenTheListScrolls)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(25));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(testing::showActive(form));
    form.Toolbar1->button(2)->click();
    form.z(10)->setFocus(Qt::OtherFocusReason);

    QTest::keyClick(form.z(10), Qt::Key_Down);
    EXPECT_EQ(form.z(10)->text(), "[11]01:11");
    EXPECT_TRUE(form.z(10)->hasFocus());
    EXPECT_EQ(form.Info->announcement(), "Track 11, 1 minute 11 seconds");

    QTest::keyClick(form.z(10), Qt::Key_PageDown);
    EXPECT_EQ(form.z(10)->text(), "[21]01:21");
    EXPECT_EQ(form.Info->announcement(), "Track 21, 1 minute 21 seconds");

    // A move of the focus is heard as such; nothing more is told.
    QTest::keyClick(form.z(10), Qt::Key_Up);
    EXPECT_TRUE(form.z(9)->hasFocus());
    EXPECT_EQ(form.Info->announcement(), "Track 21, 1 minute 21 seconds");
}

}  // namespace
}  // namespace rondalin
