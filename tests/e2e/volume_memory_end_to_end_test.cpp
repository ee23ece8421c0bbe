// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

#include <QStandardPaths>
#include <QTemporaryDir>

#include <pulse/volume.h>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/player_process.h"
#include "support/server_streams.h"
#include "support/sound_server.h"

// The volume a user set is there at the next start, as for every other program: the sound
// server remembers a stream's volume (module-stream-restore, which every desktop's server
// loads) and gives it to the next stream like it, unless that stream comes with a volume of
// its own. The real program, twice, on a private server with that memory loaded.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::runTool;

// The server's memory, loaded for this test only and unloaded after it.
class StreamMemory {
public:
    StreamMemory() : m_index(runTool("pactl", {"load-module", "module-stream-restore", "restore_device=false"})) {}
    ~StreamMemory()
    {
        if (loaded())
            runTool("pactl", {"unload-module", m_index});
    }
    bool loaded() const
    {
        bool number = false;
        m_index.toUInt(&number);
        return number;
    }

private:
    QString m_index;
};

// The one stream of `pid` on the server and its volume, once there is one.
std::optional<std::uint32_t> streamVolume(testing::ServerStreams &server, qint64 pid)
{
    const auto volumes = server.volumesOf(pid);
    if (!volumes || volumes->size() != 1)
        return std::nullopt;
    return volumes->front();
}

TEST(VolumeMemoryEndToEnd, AVolumeSetInOneRunIsThereInTheNext)
{
    if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY")
        || QStandardPaths::findExecutable("pactl").isEmpty())
        GTEST_SKIP() << "needs a private sound server, an X display and pactl";
    StreamMemory memory;
    ASSERT_TRUE(memory.loaded()) << "the server has no module-stream-restore";

    QTemporaryDir dir;
    const QString cue = dir.filePath("disc.cue");
    DiscImageLayout disc;
    disc.tracks.assign(3, TrackLayout{20 * 75, false});
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    testing::ServerStreams server;
    ASSERT_TRUE(server.connected());
    const std::uint32_t set = PA_VOLUME_NORM * 2 / 5;

    {
        testing::PlayerProcess player;
        ASSERT_TRUE(player.start(cue));
        // The disc starts by itself; its stream comes at the server's own volume.
        ASSERT_TRUE(testing::spinUntil([&] { return streamVolume(server, player.pid()).has_value(); }, 10s, 50ms));
        // The user turns it down in the desktop's mixer.
        ASSERT_EQ(server.setVolumeOfAll(player.pid(), set), 1);
        ASSERT_TRUE(testing::spinUntil([&] { return streamVolume(server, player.pid()) == set; }, 5s, 50ms));
        player.sendSignal(SIGTERM);
        ASSERT_TRUE(player.waitForExit(10000));
    }

    testing::PlayerProcess again;
    ASSERT_TRUE(again.start(cue));
    ASSERT_TRUE(testing::spinUntil([&] { return streamVolume(server, again.pid()).has_value(); }, 10s, 50ms));
    // Looked at for a moment, so that a volume of the player's own set just after the stream
    // was made would show too.
    testing::spinUntil([] { return false; }, 1s, 100ms);
    EXPECT_EQ(streamVolume(server, again.pid()), set)
        << "the second run's stream plays at " << streamVolume(server, again.pid()).value_or(0) << " of "
        << PA_VOLUME_NORM;
}

}  // namespace
}  // namespace rondalin
