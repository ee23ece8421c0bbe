// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include <QDBusObjectPath>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "desktop/mpris_player_adaptor.h"
#include "desktop/mpris_root_adaptor.h"
#include "desktop/mpris_service.h"
#include "support/event_wait.h"
#include "support/form_harness.h"

// The MPRIS2 interfaces as the bus would call them, in-process: no session bus is needed.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::FormHarness;
using testing::numberedDisc;
using testing::settle;

// Members are destroyed in reverse order, so the service object goes before the harness that holds
// the window. A test must call withDisc() or attach() first, since player and window are null
// until then.
struct MprisAdaptors : ::testing::Test {
    FormHarness h;
    QObject service;
    int changes = 0;
    MprisPlayerAdaptor *player = nullptr;
    PlayerWindow *window = nullptr;

    Form &withDisc(int tracks)
    {
        return attach(h.loadNumbered(tracks));
    }

    Form &attach(Form &form)
    {
        // Parented to the service object, which deletes it; the fixture keeps a plain pointer.
        player = new MprisPlayerAdaptor(&service, form, [this] { ++changes; });
        window = &form;
        return form;
    }

    // A snapshot that can be kept and compared later, to tell whether a listener would see a
    // difference.
    MprisPlayerAdaptor::State state() const { return MprisPlayerAdaptor::state(window->nowPlaying()); }

    QString trackId() const
    {
        // The id travels in the map as a D-Bus object path and not as a string, so it has to be
        // unwrapped. If the entry were absent, the result would be an empty path.
        return player->Metadata().value("mpris:trackid").value<QDBusObjectPath>().path();
    }
    // Worked out from the device's position on the disc, so it tests where the sound really is and
    // not what the adaptor reports.
    int heardTrack(Form &form) const { return form.M->device().trackAt(form.M->device().positionLsn()); }
};

TEST_F(MprisAdaptors, MetadataDescribesTheTrackBeingHeard)
{
    Form &form = withDisc(12);
    EXPECT_EQ(player->PlaybackStatus(), "Stopped");
    EXPECT_EQ(trackId(), "/io/github/rondalin/track/1");

    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);
    QTest::mouseClick(form.z(4), Qt::LeftButton);

    EXPECT_EQ(player->PlaybackStatus(), "Playing");
    const QVariantMap metadata = player->Metadata();
    EXPECT_EQ(trackId(), "/io/github/rondalin/track/4");
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 64'000'000);  // track 4 lasts 1:04
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 4);
    EXPECT_EQ(metadata.value("xesam:title").toString(), "Track 4");
    // The disc names no artist or album: nothing is made up for them.
    EXPECT_FALSE(metadata.contains("xesam:artist"));
    EXPECT_FALSE(metadata.contains("xesam:album"));
    // Where the track is, and, with no cover looked up, the player's own disc as a picture.
    EXPECT_EQ(metadata.value("xesam:url").toString(), "cdda:///dev/sr0#4");
    const QUrl art(metadata.value("mpris:artUrl").toString());
    EXPECT_TRUE(art.isLocalFile() && QFileInfo(art.toLocalFile()).isFile()) << art.toString().toStdString();
    EXPECT_EQ(player->Position(), 0);

    h.clock().advanceSectors(3 * 75);
    EXPECT_EQ(player->Position(), 3'000'000);
}

// A disc with CD-TEXT names its tracks, performers and itself to the desktop.
TEST_F(MprisAdaptors, MetadataCarriesTheDiscsOwnTitles)
{
    DiscText text;
    text.title = "Tones";
    text.performer = "The Oscillators";
    // Each entry is a title and a performer. Track 2 has both of its own; track 3 has neither, so
    // its title falls back to its number and its artist to the disc's performer.
    text.tracks = {{"Low", {}}, {"Middle", "A Guest"}, {}};
    h.addDisc("/dev/sr0", numberedDisc(3), text);
    Form &form = attach(h.load({"/dev/sr0"}));
    QTest::mouseClick(form.Toolbar1->button(2), Qt::LeftButton);

    QTest::mouseClick(form.z(2), Qt::LeftButton);
    QVariantMap metadata = player->Metadata();
    EXPECT_EQ(metadata.value("xesam:title").toString(), "Middle");
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"A Guest"});
    EXPECT_EQ(metadata.value("xesam:album").toString(), "Tones");

    QTest::mouseClick(form.z(3), Qt::LeftButton);
    metadata = player->Metadata();
    EXPECT_EQ(metadata.value("xesam:title").toString(), "Track 3");  // the disc names it not
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{"The Oscillators"});
}

TEST_F(MprisAdaptors, WithoutADiscNothingCanBePlayed)
{
    h.addEmptyDrive("/dev/sr0");
    Form &form = attach(h.load({"/dev/sr0"}));
    EXPECT_EQ(trackId(), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    // Only the track id is left: no length, number or title is given for a track that does not
    // exist.
    EXPECT_EQ(player->Metadata().size(), 1);
    EXPECT_FALSE(player->CanPlay());
    EXPECT_FALSE(player->CanPause());
    EXPECT_FALSE(player->CanGoNext());
    EXPECT_FALSE(player->CanGoPrevious());
    // Says whether the player accepts control at all, so it does not follow the disc as the other
    // flags do.
    EXPECT_TRUE(player->CanControl());
    EXPECT_EQ(player->PlaybackStatus(), "Stopped");

    // Neither command may start anything or, as Stop does with a disc, replace the status text
    // with "Stop".
    player->Play();
    player->Stop();
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
    EXPECT_EQ(form.Info->panelText(1), "No disk");
}

TEST_F(MprisAdaptors, CommandsPressTheMediaControlsButtons)
{
    Form &form = withDisc(5);
    EXPECT_TRUE(player->CanPlay() && player->CanPause() && player->CanGoNext() && player->CanGoPrevious());
    EXPECT_FALSE(player->CanSeek());

    using Command = void (*)(MprisPlayerAdaptor &);
    struct Step {
        Command command;
        const char *name;
        const char *status;
        int track;
    };
    // The steps run in order on one player, each from where the last left it. Previous on track 1
    // wraps to 5, Next on 5 wraps back to 1, and Stop returns from track 2 to 1.
    const Step steps[] = {
        {[](MprisPlayerAdaptor &p) { p.PlayPause(); }, "PlayPause", "Playing", 1},
        {[](MprisPlayerAdaptor &p) { p.Play(); }, "Play while playing", "Playing", 1},
        {[](MprisPlayerAdaptor &p) { p.Previous(); }, "Previous on the first track", "Playing", 5},
        {[](MprisPlayerAdaptor &p) { p.Next(); }, "Next on the last track", "Playing", 1},
        {[](MprisPlayerAdaptor &p) { p.Next(); }, "Next", "Playing", 2},
        {[](MprisPlayerAdaptor &p) { p.Pause(); }, "Pause", "Paused", 2},
        {[](MprisPlayerAdaptor &p) { p.Pause(); }, "Pause while paused", "Paused", 2},
        {[](MprisPlayerAdaptor &p) { p.PlayPause(); }, "PlayPause while paused", "Playing", 2},
        {[](MprisPlayerAdaptor &p) { p.Stop(); }, "Stop", "Stopped", 1},
    };
    for (const Step &step : steps) {
        const int changesBefore = changes;
        step.command(*player);
        EXPECT_EQ(player->PlaybackStatus().toStdString(), step.status) << step.name;
        EXPECT_EQ(heardTrack(form), step.track) << step.name;
        // Exactly one notice for each command, even for Play while playing and Pause while paused,
        // where the status and track stay as they were.
        EXPECT_EQ(changes, changesBefore + 1) << step.name;
    }
    // Stop ran the window's handler, as a click does.
    EXPECT_EQ(form.Info->panelText(1), "Stop");
    EXPECT_EQ(form.M->UpdateInterval(), 0);
}

TEST_F(MprisAdaptors, PreviousLateInATrackStartsItAgainAndSaysThePositionJumped)
{
    Form &form = withDisc(5);
    QSignalSpy seeked(player, &MprisPlayerAdaptor::Seeked);
    FormHarness::trackList(form).z_Click(3);
    h.clock().advanceSectors(5 * 75);
    ASSERT_EQ(player->Position(), 5'000'000);

    player->Previous();

    EXPECT_EQ(heardTrack(form), 3);
    EXPECT_EQ(player->Position(), 0);
    ASSERT_EQ(seeked.count(), 1);
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 0);

    player->Previous();  // within two seconds: the track before, no jump within a track
    EXPECT_EQ(heardTrack(form), 2);
    EXPECT_EQ(seeked.count(), 1);
}

// The desktop's position slider: a place inside the running track is played from, playing or
// paused, and listeners are told where the position jumped to.
TEST_F(MprisAdaptors, SeekAndSetPositionPlayFromAPlaceInTheRunningTrack)
{
    Form &form = withDisc(5);
    QSignalSpy seeked(player, &MprisPlayerAdaptor::Seeked);
    EXPECT_FALSE(player->CanSeek());  // stopped: nothing runs to seek in
    player->SetPosition(QDBusObjectPath(trackId()), 30'000'000);
    EXPECT_EQ(form.M->Mode(), kModeStopped);
    EXPECT_EQ(seeked.count(), 0);

    FormHarness::trackList(form).z_Click(3);  // track 3 lasts 1:03
    ASSERT_TRUE(player->CanSeek());
    EXPECT_TRUE(player->changeableProperties(window->nowPlaying()).value("CanSeek").toBool());
    player->SetPosition(QDBusObjectPath(trackId()), 30'000'000);
    EXPECT_EQ(heardTrack(form), 3);
    EXPECT_EQ(player->Position(), 30'000'000);
    ASSERT_EQ(seeked.count(), 1);
    EXPECT_EQ(seeked.at(0).at(0).toLongLong(), 30'000'000);
    h.clock().advanceSectors(2 * 75);
    EXPECT_EQ(player->Position(), 32'000'000);

    player->Seek(-10'000'000);
    EXPECT_EQ(player->Position(), 22'000'000);
    player->Seek(-60'000'000);  // before the start: the start
    EXPECT_EQ(player->Position(), 0);
    EXPECT_EQ(heardTrack(form), 3);
    EXPECT_EQ(seeked.count(), 3);

    // Ignored: another track's id, a place outside the track.
    player->SetPosition(QDBusObjectPath("/io/github/rondalin/track/2"), 5'000'000);
    player->SetPosition(QDBusObjectPath(trackId()), -1);
    player->SetPosition(QDBusObjectPath(trackId()), 63'000'000);
    EXPECT_EQ(player->Position(), 0);
    EXPECT_EQ(seeked.count(), 3);

    // Paused, a new position plays from there.
    player->Pause();
    ASSERT_EQ(form.M->Mode(), kModePaused);
    EXPECT_TRUE(player->CanSeek());
    player->SetPosition(QDBusObjectPath(trackId()), 45'000'000);
    EXPECT_EQ(form.M->Mode(), kModePlaying);
    EXPECT_EQ(player->Position(), 45'000'000);

    // Past the end of the track is the next one.
    player->Seek(30'000'000);
    EXPECT_EQ(heardTrack(form), 4);
    EXPECT_EQ(player->Position(), 0);
}

TEST_F(MprisAdaptors, ShuffleIsTheToolbarsRandomSwitch)
{
    Form &form = withDisc(5);
    EXPECT_FALSE(player->Shuffle());

    player->setShuffle(true);
    EXPECT_EQ(form.state.RandomFlag(), 1);
    EXPECT_TRUE(form.Toolbar1->isPressed(3));
    player->setShuffle(true);
    EXPECT_EQ(form.state.RandomFlag(), 1) << "asking again changes nothing";

    QTest::mouseClick(form.Toolbar1->button(3), Qt::LeftButton);
    EXPECT_FALSE(player->Shuffle()) << "a click on the toolbar is read back";
    EXPECT_FALSE(form.Toolbar1->isPressed(3));

    EXPECT_EQ(player->LoopStatus(), "Playlist");
    player->setLoopStatus("None");
    EXPECT_EQ(player->LoopStatus(), "Playlist");
}

TEST_F(MprisAdaptors, TheStateChangesWithWhatAListenerSees)
{
    Form &form = withDisc(5);
    const MprisPlayerAdaptor::State stopped = state();
    EXPECT_EQ(state(), stopped) << "looking changes nothing";
    player->Play();
    const MprisPlayerAdaptor::State playing = state();
    EXPECT_NE(playing, stopped);
    h.clock().advanceSectors(2 * 75);
    EXPECT_EQ(state(), playing) << "time passing within a track is no change";
    player->Next();
    EXPECT_NE(state(), playing);
    FormHarness::trackList(form).Toolbar1_ButtonClick(3);
    EXPECT_EQ(player->changeableProperties(window->nowPlaying()).value("Shuffle").toBool(), true);
}

// The volume is the device's, kept from before the first play and handed to the output it
// plays on; one the output tells of (the mixer moved it) is what the desktop reads.
TEST_F(MprisAdaptors, VolumeIsKeptForTheOutputAndFollowsTheMixer)
{
    Form &form = withDisc(3);
    // Counts the window's own notices, apart from the fixture's count of the adaptor's.
    int looks = 0;
    QObject watcher;
    form.watchPlayer(&watcher, [&](PlayerWindow::Change) { ++looks; });
    EXPECT_DOUBLE_EQ(player->Volume(), 1.0);

    const MprisPlayerAdaptor::State before = state();
    // Set before anything has played, so the value has to be kept until Play() makes an output to
    // hand it to.
    player->setVolume(0.4);
    EXPECT_DOUBLE_EQ(player->Volume(), 0.4);
    EXPECT_NE(state(), before);
    EXPECT_EQ(player->changeableProperties(window->nowPlaying()).value("Volume").toDouble(), 0.4);
    EXPECT_GE(changes, 1);
    EXPECT_GE(looks, 1);

    player->Play();
    settle();
    EXPECT_EQ(h.clock().log().volume, 0.4) << "the output was made at another volume";

    // Requests are held to the range 0 to 1. NaN compares false with both bounds, so a plain clamp
    // can let it through; here it must become 0. The valid 0.75 comes last to show that the odd
    // values leave nothing stuck.
    const struct {
        double asked;
        double kept;
    } cases[] = {{1.5, 1.0}, {-2.0, 0.0}, {std::nan(""), 0.0}, {0.75, 0.75}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        player->setVolume(c.asked);
        EXPECT_DOUBLE_EQ(player->Volume(), c.kept);
        EXPECT_EQ(h.clock().log().volume, c.kept);
    }

    // Set back to zero, so that the exact count below covers the mixer's change alone. This time
    // the volume travels from the output to the device and on to the adaptor.
    looks = 0;
    h.clock().mixerSetsVolume(0.2);
    EXPECT_DOUBLE_EQ(player->Volume(), 0.2);
    EXPECT_EQ(looks, 1);
}

// Stopped, with the same lengths: only the titles tell a listener that the disc is another.
TEST_F(MprisAdaptors, ADiscOfTheSameShapeWithOtherTitlesIsAChange)
{
    DiscText text;
    text.tracks = {{"Low", {}}, {"High", {}}};
    auto drive = h.addDisc("/dev/sr0", numberedDisc(2), text);
    Form &form = attach(h.load({"/dev/sr0"}));
    const MprisPlayerAdaptor::State before = state();
    ASSERT_EQ(player->Metadata().value("xesam:title").toString(), "Low");

    // The lengths are the same as before and the player is still stopped on track 1, so the title,
    // from "Low" to "Other", is what has to make the states differ.
    text.tracks = {{"Other", {}}, {}};
    drive->insert(numberedDisc(2), text);
    // Reload makes the window read the new disc and its titles.
    QTest::mouseClick(form.Toolbar1->button(1), Qt::LeftButton);

    EXPECT_NE(state(), before);
    EXPECT_EQ(player->Metadata().value("xesam:title").toString(), "Other");
}

TEST_F(MprisAdaptors, QuitClosesTheWindowOnceTheCallHasReturned)
{
    Form &form = withDisc(3);
    form.show();
    MprisRootAdaptor root(&service, form);
    EXPECT_EQ(root.Identity(), "Rondalin");
    EXPECT_EQ(root.DesktopEntry(), "rondalin");
    EXPECT_TRUE(root.CanQuit() && root.CanRaise());
    EXPECT_FALSE(root.HasTrackList());
    player->Play();

    root.Quit();
    // Still open on return: closing inside the call could take the player down before the caller
    // has its reply. The close comes from the event loop, which spinUntil() runs for up to two
    // seconds.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(testing::spinUntil([&] { return !form.isVisible(); }, 2s));
    // Shut down as for a close: stopped and closed.
    EXPECT_EQ(form.M->Mode(), kModeNotReady);
}

TEST(MprisSessionBus, IsLookedForOnlyWhereOneIsNamed)
{
    QTemporaryDir runtime;
    // An environment built by hand, so the result does not depend on the session the tests run in.
    QProcessEnvironment env;
    EXPECT_FALSE(MprisService::sessionBusKnown(env));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    EXPECT_FALSE(MprisService::sessionBusKnown(env)) << "a runtime directory without a bus socket";
    // Nothing exists at this path, yet the address alone is enough: the check asks whether a bus
    // is named, not whether it answers.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    EXPECT_TRUE(MprisService::sessionBusKnown(env));
}

TEST(MprisSessionBus, WithoutABusTheServiceStaysOff)
{
    // With a real bus at hand, registering could succeed, and the expectations below would not
    // apply.
    if (MprisService::sessionBusKnown(QProcessEnvironment::systemEnvironment()))
        GTEST_SKIP() << "a session bus is there";
    FormHarness h;
    h.addDisc("/dev/sr0", numberedDisc(3));
    Form &form = h.load({"/dev/sr0"});
    MprisService service(form);
    EXPECT_FALSE(service.registerOnSessionBus());
    EXPECT_FALSE(service.isRegistered());
    EXPECT_TRUE(service.findChildren<QObject *>().isEmpty()) << "nothing is made without a bus";
}

}  // namespace
}  // namespace rondalin
