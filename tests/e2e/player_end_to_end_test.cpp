#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/sound_server.h"
#include "support/track_listener.h"

// The real program on a real X display and a real sound server, driven by pointer clicks and
// judged by what the sound server's null sink plays.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::MonitorRecorder;

constexpr int kTracks = 8;
constexpr int kTrackSeconds = 3;

struct PlayerEndToEnd : ::testing::Test {
    QTemporaryDir dir;
    MonitorRecorder recorder;
    testing::PlayerProcess player;
    testing::TrackListener ear{recorder, kTracks};

    void SetUp() override
    {
        if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a private sound server and an X display";
    }

    bool waitForTrack(int track, std::chrono::milliseconds timeout) { return ear.waitForTrack(track, timeout); }
    bool staysSilent(std::chrono::milliseconds duration) { return ear.staysSilent(duration); }
    std::vector<int> listen(std::chrono::milliseconds duration) { return ear.listen(duration); }
};

TEST_F(PlayerEndToEnd, PlaysTheDiscAsTheUserAsks)
{
    const QString cue = dir.filePath("disc.cue");
    DiscImageSpec disc;
    disc.tracks.assign(kTracks, TrackSpec{kTrackSeconds * 75, false});
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();

    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.start(cue));
    ASSERT_TRUE(waitForTrack(1, 5s)) << "the disc did not start by itself";
    const auto startedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - launched);
    std::printf("first sound %lld ms after launch\n", static_cast<long long>(startedAfter.count()));

    player.clickToolbar(2);  // show the track list
    testing::spinFor(300ms);
    player.clickTrackButton(3);
    EXPECT_TRUE(waitForTrack(3, 2s)) << "a click on a track button";

    player.clickTrackButton(kTracks);
    ASSERT_TRUE(waitForTrack(kTracks, 2s));
    player.clickTransport(1);
    EXPECT_TRUE(waitForTrack(1, 2s)) << "Next on the last track";
    player.clickTransport(0);
    EXPECT_TRUE(waitForTrack(kTracks, 2s)) << "Prev on the first track";

    player.clickTransport(4);
    EXPECT_TRUE(waitForTrack(0, 2s)) << "Stop";
    EXPECT_TRUE(staysSilent(4s)) << "something restarted a stopped player";
    player.clickTransport(2);
    EXPECT_TRUE(waitForTrack(1, 2s)) << "Play after Stop";

    player.clickTrackButton(kTracks);
    ASSERT_TRUE(waitForTrack(kTracks, 2s));
    EXPECT_TRUE(waitForTrack(1, std::chrono::seconds(kTrackSeconds + 3))) << "the disc did not start again at its end";

    // Random play: when a track ends by itself the player jumps, so some track is followed by
    // one other than the next (a pick may happen to be the next one, so look at several).
    player.clickToolbar(3);
    player.clickTrackButton(2);
    ASSERT_TRUE(waitForTrack(2, 2s));
    const std::vector<int> heard = listen(std::chrono::seconds(6 * kTrackSeconds + 2));
    bool jumped = false;
    for (std::size_t i = 1; i < heard.size(); ++i)
        jumped = jumped || heard[i] != heard[i - 1] % kTracks + 1;
    std::string order;
    for (int t : heard)
        order += std::to_string(t) + " ";
    EXPECT_TRUE(jumped) << "heard in order: " << order;
    EXPECT_TRUE(player.running());
}

}  // namespace
}  // namespace rondalin
