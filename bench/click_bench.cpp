// SPDX-License-Identifier: GPL-3.0-or-later
// Click to first sound: the real player on a private X display and sound server, a disc
// image of one tone a track, real pointer clicks. For a click on a track button and for Next
// while playing, the time from the click to the first 10 ms of the new track in the null
// sink's recording, measured on the recording's own clock; median and worst of the rounds.
//
//     tests/support/with-xvfb tests/support/with-pulse build/bench/click-bench [ROUNDS]
//
// RONDALIN=path measures another build of the player.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "device/audio/audio_output.h"
#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/track_listener.h"

using namespace rondalin;
using namespace std::chrono_literals;

namespace {

constexpr int kTracks = 8;
constexpr int kTrackSeconds = 30;
constexpr std::int64_t kWindow = 441;  // 10 ms

class Bench {
public:
    bool start(const QString &cue)
    {
        if (!m_recorder.start()) {
            std::fprintf(stderr, "recorder: %s\n", qPrintable(m_recorder.errorText()));
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RONDALIN_DRIVES"), cue);
        // RONDALIN names another build of the player to measure, an older one for instance.
        const QString player = qEnvironmentVariable("RONDALIN", QStringLiteral(RONDALIN_BINARY));
        return m_player.startWith(env, player) && waitFor(1, 10s);
    }

    void clickTrackButton(int track) { m_player.clickTrackButton(track); }
    void clickToolbar(int position) { m_player.clickToolbar(position); }
    void clickNext() { m_player.clickTransport(1); }

    // The track sounding now (the last 100 ms recorded).
    int sounding() const
    {
        const QByteArray pcm = m_recorder.tail(kAudioBytesPerSecond / 10);
        return testing::dominantTrack(
                testing::monoFrames(std::as_bytes(std::span(pcm.constData(), std::size_t(pcm.size())))), kTracks);
    }

    bool waitFor(int track, std::chrono::milliseconds timeout)
    {
        return testing::spinUntil([&] { return sounding() == track; }, timeout, 20ms);
    }

    // Clicks with `act` and returns the milliseconds from the click to the first 10 ms of
    // `track` in the recording, or -1 when it did not come.
    double timeToSound(int track, const std::function<void()> &act)
    {
        const std::int64_t atClick = m_recorder.recordedBytes() / kBytesPerFrame;
        act();
        if (!waitFor(track, 3s))
            return -1;
        testing::spinFor(100ms);
        const QByteArray all = m_recorder.tail(m_recorder.recordedBytes() - atClick * kBytesPerFrame);
        const auto mono = testing::monoFrames(std::as_bytes(std::span(all.constData(), std::size_t(all.size()))));
        for (std::size_t at = 0; at + kWindow <= mono.size(); at += kWindow / 4) {
            if (testing::dominantTrack(std::span(mono).subspan(at, kWindow), kTracks) == track)
                return double(at) * 1000.0 / kSampleRate;
        }
        return -1;
    }

private:
    testing::MonitorRecorder m_recorder;
    testing::PlayerProcess m_player;
};

void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    if (times.empty() || times.front() < 0) {
        std::printf("%-28s a click was not heard within 3 s\n", what);
        return;
    }
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("%-28s median %.0f ms, worst %.0f ms (%zu clicks)\n", what, median, times.back(), n);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const QString cue = dir.filePath(QStringLiteral("disc.cue"));
    DiscImageLayout disc;
    disc.tracks.assign(kTracks, TrackLayout{kTrackSeconds * 75, false});
    if (!writeDiscImage(cue.toStdString(), disc))
        return 1;

    Bench bench;
    if (!bench.start(cue)) {
        std::fprintf(stderr, "the player did not start playing\n");
        return 1;
    }
    bench.clickToolbar(2);  // the track list
    testing::spinFor(500ms);

    std::vector<double> clicks;
    std::vector<double> nexts;
    int track = 1;
    for (int i = 0; i < rounds; ++i) {
        track = (track + 1) % kTracks + 1;  // two on: not the one Next would play
        clicks.push_back(bench.timeToSound(track, [&] { bench.clickTrackButton(track); }));
        testing::spinFor(400ms);
        track = track % kTracks + 1;
        nexts.push_back(bench.timeToSound(track, [&] { bench.clickNext(); }));
        testing::spinFor(400ms);
    }
    report("track click to first sound:", clicks);
    report("Next to first sound:", nexts);
    return 0;
}
