// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "device/audio/audio_output.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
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
    DiscImageLayout disc;
    disc.tracks.assign(kTracks, TrackLayout{kTrackSeconds * 75, false});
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

// A disc whose tracks each open with a marker tone of their own and are silent after it, so
// that even 10 ms of a track's opening tells which track began.
constexpr int kMarkedTracks = 4;
constexpr int kMarkedTrackSeconds = 6;
constexpr int kMarkerFrames = kSampleRate * 3 / 10;
constexpr int kMarkerWindow = kSampleRate / 100;  // 10 ms

// Whole multiples of 100 Hz, so that a 10 ms window that holds only one marker shows none of
// the others; one that straddles an edge still shows its own the loudest.
double markerFrequency(int track)
{
    return 1000.0 + 300.0 * track;
}

bool writeMarkedDisc(const QString &cue)
{
    DiscImageLayout disc;
    disc.tracks.assign(kMarkedTracks, TrackLayout{kMarkedTrackSeconds * 75, false});
    if (!writeDiscImage(cue.toStdString(), disc))
        return false;
    const std::int64_t trackFrames = std::int64_t{kMarkedTrackSeconds} * kSampleRate;
    std::vector<std::int16_t> samples(std::size_t(kMarkedTracks * trackFrames * kChannels), 0);
    for (int t = 1; t <= kMarkedTracks; ++t) {
        for (int k = 0; k < kMarkerFrames; ++k) {
            const double phase = 2.0 * std::numbers::pi * markerFrequency(t) * k / kSampleRate;
            const auto value = static_cast<std::int16_t>(std::lround(16000.0 * std::sin(phase)));
            const std::size_t at = std::size_t(((t - 1) * trackFrames + k) * kChannels);
            samples[at] = samples[at + 1] = value;  // the host is little-endian, as the bin is
        }
    }
    QFile bin(QString::fromStdString(binPathFor(cue.toStdString()).string()));
    const auto bytes = static_cast<qint64>(samples.size() * sizeof(std::int16_t));
    return bin.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && bin.write(reinterpret_cast<const char *>(samples.data()), bytes) == bytes;
}

// The marker each 10 ms window of `pcm` carries, 0 for none.
std::vector<int> markersIn(const QByteArray &pcm)
{
    const auto mono = testing::monoFrames(std::as_bytes(std::span(pcm.constData(), std::size_t(pcm.size()))));
    std::vector<int> windows;
    for (std::size_t at = 0; at + kMarkerWindow <= mono.size(); at += kMarkerWindow) {
        const auto window = std::span(mono).subspan(at, kMarkerWindow);
        int best = 0;
        double loudest = 0.05;
        for (int t = 1; t <= kMarkedTracks; ++t) {
            if (const double a = testing::toneAmplitude(window, markerFrequency(t)); a > loudest) {
                loudest = a;
                best = t;
            }
        }
        windows.push_back(best);
    }
    return windows;
}

// A press that restarts or changes tracks while one plays must be heard as the one track it
// asks for: the handlers and the button's own step ask for plays on the way, and none of
// them may reach the speakers, not even for a window.
TEST_F(PlayerEndToEnd, APressSoundsOnlyTheTrackItAsksFor)
{
    const QString cue = dir.filePath("marked.cue");
    ASSERT_TRUE(writeMarkedDisc(cue));
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();
    ASSERT_TRUE(player.start(cue));
    const auto heardMarker = [&](int track) {
        const std::vector<int> recent = markersIn(recorder.tail(kSampleRate * kBytesPerFrame / 5));
        return std::find(recent.begin(), recent.end(), track) != recent.end();
    };
    ASSERT_TRUE(testing::spinUntil([&] { return heardMarker(1); }, 5s, 20ms)) << "the disc did not start by itself";
    player.clickToolbar(2);  // show the track list
    testing::spinFor(300ms);

    enum class Press { Prev, Next, TrackButton3 };
    struct Case {
        const char *what;
        bool random;
        std::chrono::milliseconds into;  // how far into track 2 it is pressed
        Press press;
        int asks;  // 0: whichever track random play picks
    };
    const Case cases[] = {
        {"Prev late in a track restarts it", false, 3500ms, Press::Prev, 2},
        {"Prev early in a track goes to the one before", false, 600ms, Press::Prev, 1},
        {"Next goes to the next track", false, 1500ms, Press::Next, 3},
        {"a track button while a track plays", false, 1500ms, Press::TrackButton3, 3},
        {"Next in random play", true, 1500ms, Press::Next, 0},
        {"Prev in random play", true, 3500ms, Press::Prev, 0},
    };
    bool randomOn = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.random != randomOn) {
            player.clickToolbar(3);
            randomOn = c.random;
        }
        player.clickTrackButton(2);
        ASSERT_TRUE(testing::spinUntil([&] { return heardMarker(2); }, 8s, 10ms));
        testing::spinFor(c.into);
        const std::int64_t pressedAt = recorder.recordedBytes() / kBytesPerFrame * kBytesPerFrame;
        switch (c.press) {
        case Press::Prev:
            player.clickTransport(0);
            break;
        case Press::Next:
            player.clickTransport(1);
            break;
        case Press::TrackButton3:
            player.clickTrackButton(3);
            break;
        }
        ASSERT_TRUE(testing::spinUntil(
                [&] {
                    const std::vector<int> since = markersIn(recorder.tail(recorder.recordedBytes() - pressedAt));
                    return std::any_of(since.begin(), since.end(), [](int t) { return t != 0; });
                },
                5s, 10ms))
                << "nothing began after the press";
        testing::spinFor(600ms);  // the whole of the marker, and whatever might follow it

        const std::vector<int> since = markersIn(recorder.tail(recorder.recordedBytes() - pressedAt));
        std::string heard;
        std::set<int> tracks;
        for (std::size_t w = 0; w < since.size(); ++w) {
            if (since[w] != 0 && (w == 0 || since[w - 1] != since[w]))
                heard += std::to_string(since[w]) + " at " + std::to_string(w * 10) + " ms; ";
            if (since[w] != 0)
                tracks.insert(since[w]);
        }
        EXPECT_EQ(tracks.size(), 1u) << "heard after the press: " << heard;
        if (c.asks != 0) {
            EXPECT_TRUE(tracks.contains(c.asks)) << "heard after the press: " << heard;
        }
    }
    EXPECT_TRUE(player.running());
}

// The player sharing one CPU with two busy loops, the sound server on another CPU, on a sink
// that no low-latency client holds short (as on a desktop where only the player sounds): the
// music must go on at the pace of play, nothing skipped, and what the player tells (MPRIS's
// track and position) must go on with it.

constexpr int kBusyTracks = 5;
constexpr int kBusyTrackSeconds = 8;
constexpr auto kLoadFor = 20s;
constexpr auto kAfterLoad = 6s;

std::vector<int> allowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    }
    return cpus;
}

// Every thread of process `pid` onto `cpu`; threads it makes later inherit it from theirs.
bool pinProcess(qint64 pid, int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    bool all = !tasks.isEmpty();
    for (const QString &task : tasks)
        all = sched_setaffinity(task.toInt(), sizeof set, &set) == 0 && all;
    return all;
}

// Threads of this process that spin on `cpu` until the object goes.
class BusyLoops {
public:
    BusyLoops(int count, int cpu)
    {
        for (int i = 0; i < count; ++i) {
            m_threads.emplace_back([cpu](std::stop_token stop) {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(cpu, &set);
                sched_setaffinity(0, sizeof set, &set);
                while (!stop.stop_requested()) {
                }
            });
        }
    }

private:
    std::vector<std::jthread> m_threads;
};

// Where on the disc MPRIS says the player is, in seconds, or nothing when it could not tell.
std::optional<double> toldDiscSeconds()
{
    const QString told = testing::runTool("playerctl", {"--player=rondalin", "metadata", "--format",
                                                        "{{xesam:trackNumber}} {{position}}"}, 5000);
    const QStringList parts = told.split(' ');
    bool trackOk = false;
    bool positionOk = false;
    const int track = parts.value(0).toInt(&trackOk);
    const double position = parts.value(1).toDouble(&positionOk);
    if (parts.size() != 2 || !trackOk || !positionOk || track < 1 || track > kBusyTracks)
        return std::nullopt;
    return (track - 1) * kBusyTrackSeconds + position / 1e6;
}

struct BusyCpuEndToEnd : ::testing::Test {
    QTemporaryDir dir;
    MonitorRecorder recorder;
    testing::PlayerProcess player;

    void SetUp() override
    {
        if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY")
            || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || QStandardPaths::findExecutable("playerctl").isEmpty())
            GTEST_SKIP() << "needs a private sound server, X display and session bus, and playerctl";
    }
};

TEST_F(BusyCpuEndToEnd, PlaysOnAtThePaceOfPlayAndTellsWhereItIs)
{
    const std::vector<int> cpus = allowedCpus();
    ASSERT_FALSE(cpus.empty());
    const int playerCpu = cpus.back();
    // The server elsewhere when there is an elsewhere, as on a machine where only the player's
    // CPU is taken.
    if (cpus.size() > 1 && qEnvironmentVariableIsSet("RONDALIN_PULSE_PID"))
        pinProcess(qEnvironmentVariable("RONDALIN_PULSE_PID").toLongLong(), cpus.front());

    const QString cue = dir.filePath("disc.cue");
    DiscImageLayout disc;
    disc.tracks.assign(kBusyTracks, TrackLayout{kBusyTrackSeconds * 75, false});
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    ASSERT_TRUE(recorder.start(10s, MonitorRecorder::Latency::AsADesktop)) << recorder.errorText().toStdString();
    ASSERT_TRUE(player.start(cue));
    ASSERT_TRUE(pinProcess(player.pid(), playerCpu));
    ASSERT_TRUE(testing::spinUntil([] { return toldDiscSeconds().has_value(); }, 10s, 100ms)) << "never on the bus";
    testing::spinFor(2s);

    struct Told {
        std::chrono::steady_clock::time_point at;
        double seconds;
    };
    std::vector<Told> told;
    const auto look = [&] {
        if (const auto seconds = toldDiscSeconds())
            told.push_back({std::chrono::steady_clock::now(), *seconds});
    };
    // A look a second for `duration`.
    const auto lookFor = [&](std::chrono::seconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < until) {
            testing::spinFor(1s);
            look();
        }
    };
    look();
    const std::size_t loadBegan = told.size() - 1;
    const std::int64_t recordedAtLoad = recorder.recordedBytes();
    {
        BusyLoops loops(2, playerCpu);
        lookFor(kLoadFor);
    }
    const std::size_t loadEnded = told.size() - 1;
    const std::int64_t recordedAfterLoad = recorder.recordedBytes();
    lookFor(kAfterLoad);
    ASSERT_TRUE(player.running());
    const QByteArray raw = recorder.finish();

    // What MPRIS told: on at the pace of play under the load and after it, never ahead of it.
    ASSERT_GT(loadEnded, loadBegan + 10) << "MPRIS seldom answered under the load";
    std::string history;
    for (const Told &t : told)
        history += std::to_string(t.seconds).substr(0, 5) + " ";
    const auto pace = [&](std::size_t from, std::size_t to) {
        const double wall = std::chrono::duration<double>(told[to].at - told[from].at).count();
        return std::pair{told[to].seconds - told[from].seconds, wall};
    };
    const auto [underLoad, loadWall] = pace(loadBegan, loadEnded);
    EXPECT_GE(underLoad, 0.8 * loadWall) << "told: " << history;
    EXPECT_LE(underLoad, loadWall + 0.5) << "told: " << history;
    const auto [afterLoad, afterWall] = pace(loadEnded, told.size() - 1);
    EXPECT_GE(afterLoad, 0.8 * afterWall) << "told: " << history;
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i].seconds, told[i - 1].seconds - 0.05) << "told: " << history;

    // What was heard: every track from the first in order, each whole (nothing skipped), at
    // least 0.8 s of it a second while the load ran, and sound still at the end.
    std::vector<double> tones;
    for (int t = 1; t <= kBusyTracks; ++t)
        tones.push_back(toneFrequency(t));
    constexpr int kWindow = kSampleRate / 20;
    const auto mono = testing::monoFrames(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
    const auto segments = testing::toneSegments(mono, tones, kWindow);
    std::vector<std::int64_t> trackFrames;
    std::string heard;
    std::int64_t toneDuringLoad = 0;
    const std::int64_t loadFirstFrame = recordedAtLoad / kBytesPerFrame;
    const std::int64_t loadEndFrame = recordedAfterLoad / kBytesPerFrame;
    std::int64_t lastToneEnd = 0;
    for (const auto &segment : segments) {
        heard += std::to_string(int(segment.frequency)) + " Hz " + std::to_string((segment.endFrame - segment.firstFrame) * 1000 / kSampleRate) + " ms; ";
        // A window that straddles a tone's start or end can read as another tone: a blip of
        // a window or two is no track.
        if (segment.frequency == 0 || segment.endFrame - segment.firstFrame <= 2 * kWindow)
            continue;
        const auto track = std::size_t(std::find(tones.begin(), tones.end(), segment.frequency) - tones.begin()) + 1;
        if (trackFrames.empty() || track != trackFrames.size()) {
            EXPECT_EQ(track, trackFrames.size() + 1) << "heard out of order";
            trackFrames.push_back(0);
        }
        trackFrames.back() += segment.endFrame - segment.firstFrame;
        toneDuringLoad += std::max<std::int64_t>(0, std::min(segment.endFrame, loadEndFrame) - std::max(segment.firstFrame, loadFirstFrame));
        lastToneEnd = segment.endFrame;
    }
    SCOPED_TRACE("heard: " + heard);
    ASSERT_GE(trackFrames.size(), 4u);
    // The first track's first moments can be missing from a recording at this latency: the
    // sink takes them up before its monitor has delivered its first block.
    for (std::size_t t = 1; t + 1 < trackFrames.size(); ++t)
        EXPECT_NEAR(double(trackFrames[t]), double(kBusyTrackSeconds * kSampleRate), 2.0 * kWindow)
                << "track " << t + 1 << " not heard whole";
    EXPECT_GE(double(toneDuringLoad), 0.8 * double(loadEndFrame - loadFirstFrame));
    EXPECT_GE(lastToneEnd, std::int64_t(mono.size()) - 2 * kSampleRate) << "silent at the end";
}

}  // namespace
}  // namespace rondalin
