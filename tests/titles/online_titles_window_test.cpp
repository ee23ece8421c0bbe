// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "desktop/mpris_player_adaptor.h"
#include "support/fake_musicbrainz.h"
#include "support/form_harness.h"
#include "support/full_disk.h"
#include "titles/online/network_service.h"
#include "widgets/track_button.h"

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;
using testing::FormHarness;
using testing::numberedDisc;

// numberedDisc(5), as MusicBrainz knows it (the fixture's disc).
const QString kDiscId = QStringLiteral("87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-");

// What a reader says of a control after its role: a track button is read by its name alone,
// in words; the other controls tell a description after their name.
QString described(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        return {};
    return iface->text(qobject_cast<TrackButton *>(widget) ? QAccessible::Name : QAccessible::Description);
}

// Config and cache folders of the test's own, and the web service at a local server.
class OnlineTitlesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(server.listen());
        m_saved = {{"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")},
                   {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")},
                   {"RONDALIN_MUSICBRAINZ_URL", qgetenv("RONDALIN_MUSICBRAINZ_URL")}};
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
        qputenv("RONDALIN_MUSICBRAINZ_URL", server.baseUrl().toLatin1());
        server.answer(kDiscId, {FakeMusicBrainz::json(testing::titlesFixture(QStringLiteral("five-tones.json")))});
    }
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QString configHome() const { return m_home.filePath(QStringLiteral("config")); }
    QString cacheHome() const { return m_home.filePath(QStringLiteral("cache")); }
    QStringList filesWritten() const
    {
        QStringList files;
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    FakeMusicBrainz server;

private:
    QTemporaryDir m_home;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};

bool showsLookedUpTitles(Form &form)
{
    return QTest::qWaitFor([&] { return form.z(1)->toolTip() == "A Above\nThe Sine Waves"; }, 10000);
}

TEST_F(OnlineTitlesWindow, OffByDefaultItSendsAndWritesNothing)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(form.z(1)->toolTip(), "Track 1");
    EXPECT_FALSE(FormHarness::windowMenu(form)->lookUpOnline()->isChecked());
    EXPECT_FALSE(FormHarness::windowMenu(form)->lookAgain()->isEnabled());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(filesWritten().isEmpty()) << filesWritten().join(' ').toStdString();
    // Nor does it say anything of a lookup.
    EXPECT_TRUE(form.Info->noteSentences().isEmpty()) << form.Info->noteSentences().toStdString();
}

TEST_F(OnlineTitlesWindow, TheContextMenuOpensByRightClickMenuKeyAndShiftF10)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    ASSERT_TRUE(testing::showActive(form));
    QMenu *menu = FormHarness::windowMenu(form)->menu();

    // A right click on a track button reaches the window's menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), form.z(1)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.z(1), &click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    menu->hide();

    form.z(1)->setFocus();
    QTest::keyClick(form.z(1), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    menu->hide();

    QTest::keyClick(form.z(1), Qt::Key_Menu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    menu->hide();

    EXPECT_EQ(FormHarness::windowMenu(form)->lookUpOnline()->text(), "Look up track titles online (MusicBrainz)");
    EXPECT_TRUE(FormHarness::windowMenu(form)->lookUpOnline()->isCheckable());
}

TEST_F(OnlineTitlesWindow, TurnedOnADiscWithoutCdTextShowsItsTitlesAndTheNextStartFindsThemKept)
{
    {
        FormHarness h;
        h.addDisc("/dev/sr0", numberedDisc(5));
        Form &form = h.load({"/dev/sr0"});
        QObject service;
        auto *player = new MprisPlayerAdaptor(&service, form, [] {});
        EXPECT_EQ(form.z(1)->toolTip(), "Track 1");

        FormHarness::windowMenu(form)->lookUpOnline()->trigger();
        ASSERT_TRUE(showsLookedUpTitles(form));
        EXPECT_EQ(described(form.z(1)), "Track 1, 1 minute 1 second, A Above");
        EXPECT_EQ(form.z(2)->toolTip(), "B Flat <b>bold</b>\nFriends");
        EXPECT_EQ(form.z(3)->toolTip(), "Named by Its Recording\nRecording Artist");
        EXPECT_EQ(form.z(5)->toolTip(), QString::fromUtf8("Dé Natural\nThe Sine Waves & Friends"));

        QTest::mouseClick(form.z(2), Qt::LeftButton);
        ASSERT_EQ(form.M->Mode(), kModePlaying);
        EXPECT_EQ(form.Info->toolTip(), "B Flat <b>bold</b>\nFriends\nFive Tones\nTitles found at MusicBrainz.");
        // What plays, then what the lookup did, which the note beside the status line shows too.
        EXPECT_EQ(described(form.Info), "Playing, B Flat <b>bold</b>. Titles found at MusicBrainz.");
        EXPECT_EQ(form.Info->noteMark(), "Titles");
        const QVariantMap metadata = player->Metadata();
        EXPECT_EQ(metadata.value("xesam:title").toString(), "B Flat <b>bold</b>");
        EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"Friends"});
        EXPECT_EQ(metadata.value("xesam:album").toString(), "Five Tones");

        ASSERT_EQ(server.requests().size(), 1);
        const QSettings settings(configHome() + QStringLiteral("/rondalin/rondalin.conf"), QSettings::IniFormat);
        EXPECT_EQ(settings.value("titles/lookUpOnline").toString(), "true");
        EXPECT_TRUE(QFile::exists(cacheHome() + QStringLiteral("/rondalin/") + kDiscId + QStringLiteral(".json")));

        // Forgotten and looked up again: the service is asked once more.
        FormHarness::windowMenu(form)->popup(form.mapToGlobal(QPoint(5, 5)));
        ASSERT_TRUE(FormHarness::windowMenu(form)->lookAgain()->isEnabled());
        FormHarness::windowMenu(form)->lookAgain()->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 10000));
        ASSERT_TRUE(showsLookedUpTitles(form));
        FormHarness::windowMenu(form)->menu()->hide();
    }

    server.close();
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    EXPECT_TRUE(FormHarness::windowMenu(form)->lookUpOnline()->isChecked());
    ASSERT_TRUE(showsLookedUpTitles(form));
    EXPECT_EQ(form.z(4)->toolTip(), "C Sharp Minor\nThe Sine Waves & Friends");
    // Told once the start is done with the disc.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Info->noteSentences().isEmpty(); }, 3000));
    EXPECT_EQ(form.Info->noteSentences(), "Titles found in the cache of earlier lookups.");
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(OnlineTitlesWindow, TheDiscsOwnCdTextComesFirstAndNothingIsAsked)
{
    FormHarness h;
    DiscText own;
    own.tracks.push_back({QStringLiteral("Own Title"), QString()});
    h.addDisc("/dev/sr0", numberedDisc(5), own);
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    QTest::qWait(300);
    EXPECT_EQ(form.z(1)->toolTip(), "Own Title");
    EXPECT_EQ(form.z(2)->toolTip(), "Track 2");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OnlineTitlesWindow, AFailedLookupLeavesTrackNWithANoteAndTheNextReadOfTheDiscTriesAgain)
{
    server.close();
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    // What stood in the way is shown beside the status line, in its tooltip and its description.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Info->noteMark() == "Offline"; }, 10000));
    const QString why = QStringLiteral("MusicBrainz could not be reached: the connection was refused. The titles are "
                                       "asked for again in two minutes, and whenever this disc is read.");
    EXPECT_EQ(form.Info->noteSentences(), why);
    EXPECT_EQ(form.Info->toolTip(), QStringLiteral("Track 1\n") + why);
    EXPECT_EQ(described(form.Info), QStringLiteral("Playing, Track 1. ") + why);
    EXPECT_EQ(form.z(1)->toolTip(), "Track 1");
    EXPECT_EQ(form.M->Mode(), kModePlaying);

    // Nothing is kept of a failure: the service, back, is asked when the disc is read again.
    ASSERT_TRUE(server.listen());
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);
    ASSERT_TRUE(showsLookedUpTitles(form));
    EXPECT_EQ(server.requests().size(), 1);
}

// A service that could not be reached is asked again in a while, without a word meanwhile:
// once it answers, the titles come and the words of the failure go.
TEST_F(OnlineTitlesWindow, TheServiceBackIsAskedAgainAndTheFailuresWordsGo)
{
    server.close();
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::titles(form).setAskAgainAfter(std::chrono::milliseconds(300));
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Info->noteMark() == "Offline"; }, 10000));
    // Still failing: asked again, and nothing new is told.
    QSignalSpy told(&FormHarness::titles(form), &OnlineTitles::statusChanged);
    QTest::qWait(800);
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(form.Info->noteMark(), "Offline");

    ASSERT_TRUE(server.listen());
    ASSERT_TRUE(showsLookedUpTitles(form));
    EXPECT_FALSE(form.Info->noteSentences().contains("could not be reached")) << form.Info->noteSentences().toStdString();
    EXPECT_FALSE(form.Info->toolTip().contains("could not be reached"));
    EXPECT_FALSE(described(form.Info).contains("could not be reached"));
    EXPECT_EQ(form.M->Mode(), kModePlaying);
}

// A failed lookup's words last as long as its cause: another drive picked, the lookup turned
// off, or the disc taken out, and they are gone from the bar, its tooltip and its description.
TEST_F(OnlineTitlesWindow, AFailedLookupsWordsGoWithTheDiscOrTheLookup)
{
    server.close();
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    h.addEmptyDrive("/dev/sr1");
    Form &form = h.load({"/dev/sr0", "/dev/sr1"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    const auto failed = [&] { return QTest::qWaitFor([&] { return form.Info->noteMark() == "Offline"; }, 10000); };
    const auto gone = [&] {
        return QTest::qWaitFor([&] { return !form.Info->noteSentences().contains("MusicBrainz"); }, 3000)
            && !form.Info->toolTip().contains("MusicBrainz") && !described(form.Info).contains("MusicBrainz");
    };
    ASSERT_TRUE(failed());

    // Another drive, with no disc in it.
    form.Drive1->selectEntry(1);
    form.Drive1_Change();
    EXPECT_TRUE(gone()) << form.Info->toolTip().toStdString();

    // Back to the disc: it is asked again, and fails again; the lookup turned off takes it away.
    form.Drive1->selectEntry(0);
    form.Drive1_Change();
    ASSERT_TRUE(failed());
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    EXPECT_TRUE(gone()) << form.Info->toolTip().toStdString();
}

// The program loads the lookup's network half only when a lookup is wanted; when it cannot,
// the lookup is one that could not reach the service, and the player goes on without titles.
TEST_F(OnlineTitlesWindow, WithoutItsNetworkHalfALookupCouldNotReachTheService)
{
    provideOnlineService(nullptr);
    struct Restore {
        ~Restore() { provideOnlineService(&networkService()); }
    } restore;
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    QTest::mouseClick(form.z(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FormHarness::titles(form).status() == LookupStatus::Unreachable; }, 10000));
    EXPECT_FALSE(form.Info->noteMark().isEmpty());
    EXPECT_EQ(form.z(1)->toolTip(), "Track 1");
    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OnlineTitlesWindow, ADiscPutInIsNeverShownTheTitlesOfTheOneBefore)
{
    FormHarness h;
    auto drive = h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    QObject service;
    auto *player = new MprisPlayerAdaptor(&service, form, [] {});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    ASSERT_TRUE(showsLookedUpTitles(form));

    // Another disc, taken by the device before any event of the window has looked at it.
    drive->insert(numberedDisc(4));
    form.M->device().checkDrive();
    EXPECT_EQ(shownDiscText(form.M->device(), &FormHarness::titles(form)), nullptr);
    EXPECT_EQ(player->Metadata().value("xesam:title").toString(), "Track 1");
}

TEST_F(OnlineTitlesWindow, TurnedOffTheLookedUpTitlesGoAndTheChoiceIsKept)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    ASSERT_TRUE(showsLookedUpTitles(form));
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.z(1)->toolTip() == "Track 1"; }, 3000));
    EXPECT_TRUE(form.Info->noteSentences().isEmpty()) << form.Info->noteSentences().toStdString();
    const QSettings settings(configHome() + QStringLiteral("/rondalin/rondalin.conf"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("titles/lookUpOnline").toString(), "false");
}

// Turned off on a disk that takes nothing more, the choice holds, and the status bar says that
// the next start would turn lookups on again; a choice saved later takes the note away.
TEST_F(OnlineTitlesWindow, AChoiceThatCannotBeSavedIsToldBesideTheStatus)
{
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(5));
    Form &form = h.load({"/dev/sr0"});
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    ASSERT_TRUE(showsLookedUpTitles(form));
    {
        testing::FullDisk full;
        ASSERT_TRUE(full.holds());
        FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    }
    EXPECT_FALSE(FormHarness::titles(form).enabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Info->noteMark() == "Unsaved"; }, 3000))
        << form.Info->noteMark().toStdString();
    EXPECT_TRUE(form.Info->accessibleDescription().contains("the next start turns them on again"))
        << form.Info->accessibleDescription().toStdString();

    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    FormHarness::windowMenu(form)->lookUpOnline()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Info->noteSentences().contains("could not be saved"); }, 3000))
        << form.Info->noteSentences().toStdString();
}

}  // namespace
}  // namespace rondalin
