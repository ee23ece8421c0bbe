// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <pulse/volume.h>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/server_streams.h"
#include "support/sound_server.h"
#include "support/track_listener.h"

// The real program on a private session bus, driven by the desktop's own MPRIS2 client,
// playerctl, and judged by what the null sink plays and what playerctl reads back. One
// program serves the whole suite, as a desktop's player would; each test leaves it playing.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::runTool;

constexpr int kTracks = 8;
constexpr int kTrackSeconds = 20;  // long enough that no track ends during a test

QString playerctl(const QStringList &args)
{
    return runTool("playerctl", QStringList{"--player=rondalin"} + args, 5000);
}

struct MprisEndToEnd : ::testing::Test {
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<testing::MonitorRecorder> recorder;
    static inline std::unique_ptr<testing::PlayerProcess> player;
    static inline std::unique_ptr<testing::TrackListener> ear;
    static inline std::string setUpFailure;

    static bool worldIsThere()
    {
        return testing::privateSoundServerRunning() && !qEnvironmentVariableIsEmpty("DISPLAY")
            && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
            && !QStandardPaths::findExecutable("playerctl").isEmpty();
    }

    static void SetUpTestSuite()
    {
        if (!worldIsThere())
            return;
        dir = std::make_unique<QTemporaryDir>();
        const QString cue = dir->filePath("disc.cue");
        DiscImageLayout disc;
        disc.tracks.assign(kTracks, TrackLayout{kTrackSeconds * 75, false});
        recorder = std::make_unique<testing::MonitorRecorder>();
        ear = std::make_unique<testing::TrackListener>(*recorder, kTracks);
        player = std::make_unique<testing::PlayerProcess>();
        if (!writeDiscImage(cue.toStdString(), disc))
            setUpFailure = "no disc image";
        else if (!recorder->start())
            setUpFailure = recorder->errorText().toStdString();
        else if (!player->start(cue))
            setUpFailure = "the player did not start";
        else if (!testing::spinUntil([] { return runTool("playerctl", {"--list-all"}, 5000).contains("rondalin"); },
                                     10s, 100ms))
            setUpFailure = "the player never appeared on the bus";
        else if (!ear->waitForTrack(1, 5s))
            setUpFailure = "the disc did not start by itself";
    }

    static void TearDownTestSuite()
    {
        player.reset();
        ear.reset();
        recorder.reset();
        dir.reset();
    }

    void SetUp() override
    {
        if (!worldIsThere())
            GTEST_SKIP() << "needs a private session bus, sound server and X display, and playerctl";
        ASSERT_TRUE(setUpFailure.empty()) << setUpFailure;
        ASSERT_TRUE(player->running());
    }

    // Sounding, and reported by playerctl, as track `track`.
    static bool atTrack(int track)
    {
        return ear->waitForTrack(track, 3s) && testing::spinUntil([&] {
            return playerctl({"metadata", "xesam:trackNumber"}) == QString::number(track);
        }, 2s, 50ms);
    }

    static bool statusIs(const char *status)
    {
        return testing::spinUntil([&] { return playerctl({"status"}) == QLatin1String(status); }, 2s, 50ms);
    }

    // A fresh start from the first track: Stop leaves the player on track 1, Play starts it.
    static void fromTheFirstTrack()
    {
        playerctl({"stop"});
        playerctl({"play"});
        ASSERT_TRUE(atTrack(1));
    }
};

TEST_F(MprisEndToEnd, StatusAndMetadataDescribeWhatIsHeard)
{
    EXPECT_EQ(playerctl({"status"}).toStdString(), "Playing");
    const int heard = ear->sounding();
    ASSERT_GE(heard, 1);
    // playerctl quotes an object path.
    EXPECT_EQ(playerctl({"metadata", "--format", "{{mpris:trackid}}|{{xesam:trackNumber}}|{{xesam:title}}|{{mpris:length}}"})
                  .toStdString(),
              QStringLiteral("'/io/github/rondalin/track/%1'|%1|Track %1|%2").arg(heard).arg(kTrackSeconds * 1'000'000).toStdString());
    EXPECT_EQ(playerctl({"loop"}), "Playlist");
    EXPECT_EQ(runTool("playerctl", {"--player=rondalin", "metadata", "--format", "{{playerName}}"}), "rondalin");

    // Where the track is, and a picture for it: with no titles looked up, the player's own disc,
    // a file that is there.
    const QString cue = QString::fromLatin1(QFile::encodeName(dir->filePath("disc.cue")).toPercentEncoding("/"));
    EXPECT_EQ(playerctl({"metadata", "xesam:url"}), QStringLiteral("cdda://%1#%2").arg(cue).arg(heard));
    const QUrl art(playerctl({"metadata", "mpris:artUrl"}));
    EXPECT_TRUE(art.isLocalFile()) << art.toString().toStdString();
    EXPECT_TRUE(QFileInfo(art.toLocalFile()).isFile()) << art.toString().toStdString();
    EXPECT_TRUE(art.toLocalFile().endsWith("/apps/rondalin.png")) << art.toString().toStdString();
}

TEST_F(MprisEndToEnd, PlayPausePausesAndResumesAndListenersAreTold)
{
    fromTheFirstTrack();
    // A listener that follows the status hears of each change as it happens.
    QProcess follower;
    follower.start("playerctl", {"--player=rondalin", "--follow", "status"});
    ASSERT_TRUE(follower.waitForStarted(5000));
    testing::spinFor(500ms);

    playerctl({"play-pause"});
    EXPECT_TRUE(statusIs("Paused"));
    EXPECT_TRUE(ear->waitForTrack(0, 2s)) << "still sounding after a pause";
    EXPECT_TRUE(ear->staysSilent(1s));
    playerctl({"play-pause"});
    EXPECT_TRUE(statusIs("Playing"));
    EXPECT_TRUE(ear->waitForTrack(1, 2s)) << "the pause did not resume on its track";

    testing::spinFor(500ms);
    follower.terminate();
    follower.waitForFinished(3000);
    const QStringList followed = QString::fromLocal8Bit(follower.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(followed.contains("Paused") && followed.lastIndexOf("Playing") > followed.indexOf("Paused"))
        << followed.join(' ').toStdString();
}

TEST_F(MprisEndToEnd, NextAndPreviousWrapAroundTheDiscAsTheButtonsDo)
{
    fromTheFirstTrack();
    playerctl({"previous"});
    EXPECT_TRUE(atTrack(kTracks)) << "Previous on the first track";
    playerctl({"next"});
    EXPECT_TRUE(atTrack(1)) << "Next on the last track";
    playerctl({"next"});
    EXPECT_TRUE(atTrack(2)) << "Next";
    playerctl({"previous"});
    EXPECT_TRUE(atTrack(1)) << "Previous at the start of a track";
}

TEST_F(MprisEndToEnd, StopSilencesThePlayerUntilPlay)
{
    playerctl({"stop"});
    EXPECT_TRUE(statusIs("Stopped"));
    EXPECT_TRUE(ear->waitForTrack(0, 2s));
    EXPECT_TRUE(ear->staysSilent(3s)) << "something restarted a stopped player";
    EXPECT_EQ(playerctl({"metadata", "xesam:trackNumber"}), "1");
    playerctl({"play"});
    EXPECT_TRUE(atTrack(1)) << "Play after Stop";
    EXPECT_TRUE(statusIs("Playing"));
}

// The desktop's position slider: playerctl's position plays from that place of the running
// track, so the next track comes after the rest of this one, not after all of it.
TEST_F(MprisEndToEnd, PositionPlaysFromAPlaceInTheRunningTrack)
{
    fromTheFirstTrack();
    playerctl({"position", QString::number(kTrackSeconds - 5)});
    const double at = playerctl({"position"}).toDouble();
    EXPECT_GE(at, kTrackSeconds - 5.0);
    EXPECT_LT(at, kTrackSeconds - 3.0);
    // The play from the new place opens a stream of its own, heard a moment later.
    EXPECT_TRUE(ear->waitForTrack(1, 3s)) << "nothing of track 1 heard after the seek";
    EXPECT_TRUE(ear->waitForTrack(2, 8s)) << "track 2 did not follow the last seconds of track 1";

    playerctl({"position", "10"});
    playerctl({"position", "4-"});  // back by four seconds
    const double back = playerctl({"position"}).toDouble();
    EXPECT_GE(back, 6.0);
    EXPECT_LT(back, 8.0);
    EXPECT_TRUE(atTrack(2));
}

TEST_F(MprisEndToEnd, ShuffleIsTheWindowsRandomPlay)
{
    fromTheFirstTrack();
    ASSERT_EQ(playerctl({"shuffle"}), "Off");
    playerctl({"shuffle", "On"});
    EXPECT_EQ(playerctl({"shuffle"}), "On");

    // In random play Next jumps: some step goes elsewhere than to the following track.
    std::vector<int> heard{ear->sounding()};
    for (int i = 0; i < 6; ++i) {
        playerctl({"next"});
        testing::spinFor(800ms);
        heard.push_back(ear->sounding());
    }
    bool jumped = false;
    std::string order;
    for (std::size_t i = 1; i < heard.size(); ++i)
        jumped = jumped || heard[i] != heard[i - 1] % kTracks + 1;
    for (int t : heard)
        order += std::to_string(t) + " ";
    EXPECT_TRUE(jumped) << "heard: " << order;

    // The toolbar's switch in the window is the same switch.
    player->clickToolbar(3);
    EXPECT_TRUE(testing::spinUntil([] { return playerctl({"shuffle"}) == "Off"; }, 2s, 50ms));
    fromTheFirstTrack();
    playerctl({"next"});
    EXPECT_TRUE(atTrack(2)) << "in order again";
    playerctl({"next"});
    EXPECT_TRUE(atTrack(3)) << "in order again";
}

// The desktop's volume slider for the player is our stream's on the sound server, on the
// server's own scale: a half is what its mixer shows as 50 %. A change made in the mixer comes back, and a new play keeps it.
TEST_F(MprisEndToEnd, VolumeIsTheStreamsVolumeOnTheSoundServer)
{
    fromTheFirstTrack();
    testing::ServerStreams server;
    ASSERT_TRUE(server.connected());
    const auto streamVolume = [&]() -> std::optional<std::uint32_t> {
        const auto volumes = server.volumesOf(player->pid());
        if (!volumes || volumes->size() != 1)
            return std::nullopt;
        return volumes->front();
    };

    playerctl({"volume", "0.5"});
    EXPECT_TRUE(testing::spinUntil([&] { return streamVolume() == PA_VOLUME_NORM / 2; }, 5s, 50ms))
        << "the server holds " << streamVolume().value_or(0);
    EXPECT_NEAR(playerctl({"volume"}).toDouble(), 0.5, 1e-6);

    // A listener that follows the volume hears of a change made in the desktop's mixer.
    QProcess follower;
    follower.start("playerctl", {"--player=rondalin", "--follow", "volume"});
    ASSERT_TRUE(follower.waitForStarted(5000));
    testing::spinFor(500ms);
    ASSERT_EQ(server.setVolumeOfAll(player->pid(), PA_VOLUME_NORM * 3 / 4), 1);
    EXPECT_TRUE(testing::spinUntil([] { return std::abs(playerctl({"volume"}).toDouble() - 0.75) < 1e-3; }, 3s, 50ms))
        << playerctl({"volume"}).toStdString();
    testing::spinFor(300ms);
    follower.terminate();
    follower.waitForFinished(3000);
    const QStringList followed = QString::fromLocal8Bit(follower.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(!followed.isEmpty() && std::abs(followed.last().toDouble() - 0.75) < 1e-3) << followed.join(' ').toStdString();

    // Stop and Play make a new stream, at the same volume (loud enough still for the ear).
    fromTheFirstTrack();
    EXPECT_TRUE(testing::spinUntil([&] { return streamVolume() == PA_VOLUME_NORM * 3 / 4; }, 5s, 50ms))
        << "the server holds " << streamVolume().value_or(0);

    playerctl({"volume", "1.0"});
    EXPECT_TRUE(testing::spinUntil([&] { return streamVolume() == PA_VOLUME_NORM; }, 5s, 50ms));
}

TEST_F(MprisEndToEnd, QuitShutsThePlayerDown)
{
    const QString reply = runTool("dbus-send", {"--session", "--print-reply", "--dest=org.mpris.MediaPlayer2.rondalin",
                                                "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Quit"});
    EXPECT_TRUE(reply.startsWith("method return")) << reply.toStdString();
    EXPECT_TRUE(player->waitForExit(5000));
    EXPECT_TRUE(ear->waitForTrack(0, 2s));
}

}  // namespace
}  // namespace rondalin
