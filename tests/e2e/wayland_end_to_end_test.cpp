// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/sound_server.h"
#include "support/track_listener.h"

// The real program on today's desktop stack, under tests/support/with-wayland-pipewire: Qt's
// Wayland platform on a headless compositor, sound through PipeWire's PulseAudio service, no
// X display (so no pointer to click with: the desktop's own controls drive it, over MPRIS).
// What is checked is what the null sink plays, and the app id the window gives the compositor.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::runTool;

constexpr int kTracks = 4;
constexpr int kTrackSeconds = 20;  // no track ends during the test

QString playerctl(const QStringList &args)
{
    return runTool("playerctl", QStringList{"--player=rondalin"} + args, 5000);
}

TEST(WaylandEndToEnd, PlaysThroughPipeWireAndAnswersTheDesktop)
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || QStandardPaths::findExecutable("playerctl").isEmpty())
        GTEST_SKIP() << "needs tests/support/with-wayland-pipewire, a session bus and playerctl";

    QTemporaryDir dir;
    const QString cue = dir.filePath("disc.cue");
    DiscImageLayout disc;
    disc.tracks.assign(kTracks, TrackLayout{kTrackSeconds * 75, false});
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    testing::MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();
    testing::TrackListener ear(recorder, kTracks);

    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RONDALIN_DRIVES", cue);
    env.insert("QT_QPA_PLATFORM", "wayland");
    // The client's side of the Wayland protocol, where the window's app id can be read.
    env.insert("WAYLAND_DEBUG", "client");
    player.setProcessEnvironment(env);
    player.setStandardErrorFile(dir.filePath("player.log"));
    player.start(QStringLiteral(RONDALIN_BINARY), {});
    ASSERT_TRUE(player.waitForStarted(5000));

    EXPECT_TRUE(ear.waitForTrack(1, 15s)) << "the disc did not start by itself";
    ASSERT_TRUE(player.state() == QProcess::Running) << "the player ended on Wayland";
    EXPECT_EQ(playerctl({"status"}), "Playing");
    playerctl({"next"});
    EXPECT_TRUE(ear.waitForTrack(2, 5s)) << "Next from the desktop";
    playerctl({"pause"});
    EXPECT_TRUE(ear.waitForTrack(0, 5s)) << "Pause from the desktop";
    playerctl({"play"});
    EXPECT_TRUE(ear.waitForTrack(2, 5s)) << "Play after Pause";

    QFile log(dir.filePath("player.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The compositor finds the desktop entry, and with it the icon, by this id.
    EXPECT_TRUE(log.readAll().contains("set_app_id(\"rondalin\")")) << "the window gave no app id rondalin";

    player.terminate();
    EXPECT_TRUE(player.waitForFinished(10000));
}

}  // namespace
}  // namespace rondalin
