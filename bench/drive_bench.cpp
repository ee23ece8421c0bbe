// SPDX-License-Identifier: GPL-3.0-or-later
// The real player on the simulated CD drive (tests/support/fake_cdrom), on a private X
// display, sound server and session bus: what a user meets with a drive that is slow, never
// ready or scratched. Prints, each timed on the null sink's recording where sound is judged:
//
//   - the time from start to a visible window with a drive listed that never gets ready;
//   - start to first sound with a disc in a ready drive;
//   - dropouts (runs of 2 ms or more of digital silence) per minute at 1x, and at 1.2x with
//     every core kept busy;
//   - with them, and at 4x, the player's reads a minute and their mean length in sectors, and
//     the READ CD commands a minute they were sent to the drive as (each as long as the kernel
//     passes), from the simulated drive's log;
//   - track click to first sound on a drive at 1x;
//   - the silence a one-second band of unreadable sectors costs (each failing after 100 ms);
//   - the time from a track that began by itself being heard to MPRIS's PropertiesChanged
//     telling of it.
//
//     tests/support/with-xvfb tests/support/with-pulse dbus-run-session -- build/bench/drive-bench [SECONDS]
//
// SECONDS (60 unless given) is how long each of the 1x and 1.2x runs plays. RONDALIN=path
// measures another build of the player.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/fake_cdrom_control.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/track_listener.h"

using namespace rondalin;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::FakeCdromControl;

namespace {

constexpr const char *kDrive = "/dev/sr5";
constexpr int kMaxTone = 6;
constexpr std::int64_t kFramesPerMs = 44;  // 44.1, close enough for counting

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string writeDisc(const QTemporaryDir &dir, const std::string &name, int tracks, int seconds)
{
    const std::string cue = dir.filePath(QString::fromStdString(name + ".cue")).toStdString();
    DiscImageLayout disc;
    disc.tracks.assign(static_cast<std::size_t>(tracks), TrackLayout{seconds * 75, false});
    return writeDiscImage(cue, disc) ? cue : std::string();
}

bool startPlayer(testing::PlayerProcess &player, const FakeCdromControl &control)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RONDALIN_DRIVES", kDrive);
    for (const auto &[name, value] : control.environment())
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    return player.startWith(env, qEnvironmentVariable("RONDALIN", QStringLiteral(RONDALIN_BINARY)));
}

const std::int16_t *samples(const QByteArray &pcm)
{
    return reinterpret_cast<const std::int16_t *>(pcm.constData());
}

bool quietAt(const QByteArray &pcm, std::int64_t frame)
{
    return samples(pcm)[2 * frame] == 0 && samples(pcm)[2 * frame + 1] == 0;
}

std::int64_t firstSoundFrom(const QByteArray &pcm, std::int64_t from)
{
    std::int64_t f = std::max<std::int64_t>(from, 0);
    while (f < pcm.size() / 4 && quietAt(pcm, f))
        ++f;
    return f;
}

// The player's reads from the simulated drive so far, the READ CD commands they were sent as
// and the sectors they asked for. A read longer than one command carries goes as several: as
// long as the kernel passes, 46 sectors with their C2 pointers through the simulated drive's
// 120 KiB (52 without), or 16 where libcdio cuts it. So a command that goes on where one of
// those lengths ended belongs to the same read. (A read of a multiple of that followed by one
// from where it ended counts as one; the player's reads are of 8, 38 and 75 sectors but for a
// segment's last.)
struct ReadCount {
    std::size_t reads = 0;
    std::size_t commands = 0;
    std::int64_t sectors = 0;
};

ReadCount readsSoFar(const FakeCdromControl &control)
{
    const auto cut = [](long sectors) { return sectors == 16 || sectors == 46 || sectors == 52; };
    std::vector<std::pair<long, long>> commands;
    for (const std::string &line : control.logOf(kDrive, "read-cd ")) {
        long lba = 0, sectors = 0;
        if (std::sscanf(line.c_str(), "read-cd %ld %ld", &lba, &sectors) != 2)
            continue;
        commands.emplace_back(lba, sectors);
    }
    ReadCount count;
    long end = -1;
    long last = 0;
    for (const auto &[lba, sectors] : commands) {
        ++count.commands;
        count.sectors += sectors;
        if (!(lba == end && cut(last)))
            ++count.reads;
        end = lba + sectors;
        last = sectors;
    }
    return count;
}

// Runs of silence of at least 2 ms in [from, to), each ended by sound.
std::vector<std::int64_t> silentRuns(const QByteArray &pcm, std::int64_t from, std::int64_t to)
{
    std::vector<std::int64_t> runs;
    std::int64_t run = 0;
    for (std::int64_t f = from; f < std::min<std::int64_t>(to, pcm.size() / 4); ++f) {
        if (quietAt(pcm, f)) {
            ++run;
            continue;
        }
        if (run >= 2 * kFramesPerMs)
            runs.push_back(run);
        run = 0;
    }
    return runs;
}

// Keeps every core busy while it lives.
class Load {
public:
    Load()
    {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            m_threads.emplace_back([this] {
                volatile std::uint64_t x = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ull + 1;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (auto &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void windowWithANeverReadyDrive(const QTemporaryDir &dir)
{
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.spinUp(kDrive, 600s);
    control.insert(kDrive, writeDisc(dir, "never", 3, 20));
    testing::PlayerProcess player;
    const auto launched = Clock::now();
    const bool shown = startPlayer(player, control);
    std::printf("window with a never-ready drive listed: %s %.0f ms\n", shown ? "shown after" : "NOT shown within",
                msSince(launched, Clock::now()));
}

void startToFirstSound(const QTemporaryDir &dir)
{
    testing::MonitorRecorder recorder;
    if (!recorder.start())
        return;
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc(dir, "first", 3, 20));
    testing::TrackListener ear(recorder, kMaxTone);
    // Started here rather than through PlayerProcess, which waits to find the window.
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("RONDALIN_DRIVES", kDrive);
    for (const auto &[name, value] : control.environment())
        env.insert(QString::fromStdString(name), QString::fromStdString(value));
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Timed by the listener on the wall clock: the recording cannot place the start, since an
    // idle sink is suspended and records nothing until a stream plays. What the listener
    // needs to tell the tone (part of its 200 ms) is counted in, so this is an upper bound.
    const auto launched = Clock::now();
    player.start(qEnvironmentVariable("RONDALIN", QStringLiteral(RONDALIN_BINARY)), {});
    const bool heard = testing::spinUntil([&] { return ear.sounding() == 1; }, 10s, 5ms);
    const auto heardAt = Clock::now();
    player.terminate();
    player.waitForFinished(5000);
    if (!heard) {
        std::printf("start to first sound: no sound\n");
        return;
    }
    std::printf("start to first sound: %.0f ms (as the listener tells it)\n", msSince(launched, heardAt));
}

void dropouts(const QTemporaryDir &dir, double speed, bool loaded, int seconds)
{
    testing::MonitorRecorder recorder;
    if (!recorder.start())
        return;
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.slowReads(kDrive, 1.0 / speed);
    control.insert(kDrive, writeDisc(dir, "long" + std::to_string(seconds), 2, seconds / 2 + 10));
    testing::TrackListener ear(recorder, kMaxTone);
    testing::PlayerProcess player;
    std::optional<Load> load;
    if (loaded)
        load.emplace();
    if (!startPlayer(player, control) || !ear.waitForTrack(1, 15s)) {
        std::printf("dropouts at %.1fx: no sound\n", speed);
        return;
    }
    const ReadCount before = readsSoFar(control);
    testing::spinFor(std::chrono::seconds(seconds));
    const ReadCount after = readsSoFar(control);
    load.reset();
    const QByteArray pcm = recorder.finish();
    const std::int64_t from = firstSoundFrom(pcm, 0);
    const auto runs = silentRuns(pcm, from, from + std::int64_t{seconds} * 44100);
    std::int64_t longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    std::printf("dropouts at %.1fx%s: %zu in %d s, %.1f a minute, longest %lld ms\n", speed,
                loaded ? " under load" : "", runs.size(), seconds, 60.0 * static_cast<double>(runs.size()) / seconds,
                static_cast<long long>(longest / kFramesPerMs));
    const auto perMinute = [&](std::size_t n) { return 60.0 * static_cast<double>(n) / seconds; };
    const std::size_t reads = after.reads - before.reads;
    std::printf("reads at %.1fx%s: %.0f a minute of %.1f sectors on average, as %.0f commands a minute\n", speed,
                loaded ? " under load" : "", perMinute(reads),
                reads ? static_cast<double>(after.sectors - before.sectors) / static_cast<double>(reads) : 0.0,
                perMinute(after.commands - before.commands));
}

void scratchSilence(const QTemporaryDir &dir)
{
    testing::MonitorRecorder recorder;
    if (!recorder.start())
        return;
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc(dir, "scratched", 4, 4));
    control.scratch(kDrive, 4 * 75 + 150, 75, 100ms);
    testing::TrackListener ear(recorder, kMaxTone);
    testing::PlayerProcess player;
    if (!startPlayer(player, control) || !ear.waitForTrack(1, 10s) || !ear.waitForTrack(3, 15s)) {
        std::printf("silence per scratch: the disc did not play through\n");
        return;
    }
    const QByteArray pcm = recorder.finish();
    const std::int64_t from = firstSoundFrom(pcm, 0);
    const auto runs = silentRuns(pcm, from, from + 12 * 44100);
    const std::int64_t longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    std::printf("silence per scratch of 1000 ms: %lld ms\n", static_cast<long long>(longest / kFramesPerMs));
}

// The track heard moving on by itself, against the first PropertiesChanged with new
// Metadata after it, read from dbus-monitor as it prints.
void trackChangeToPropertiesChanged(const QTemporaryDir &dir)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::printf("track change to PropertiesChanged: no session bus (run under dbus-run-session)\n");
        return;
    }
    testing::MonitorRecorder recorder;
    if (!recorder.start())
        return;
    constexpr int kFirstTrackSeconds = 3;
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc(dir, "short", 3, kFirstTrackSeconds));
    testing::TrackListener ear(recorder, kMaxTone);
    testing::PlayerProcess player;
    if (!startPlayer(player, control) || !ear.waitForTrack(1, 10s)) {
        std::printf("track change to PropertiesChanged: no sound\n");
        return;
    }
    QProcess monitor;
    monitor.start("dbus-monitor", {"--session", "type='signal',interface='org.freedesktop.DBus.Properties',"
                                                "member='PropertiesChanged',path='/org/mpris/MediaPlayer2'"});
    monitor.waitForStarted();
    testing::spinFor(300ms);
    monitor.readAll();
    // Where the recording stands now, against the clock, to place the heard change in time.
    const auto markTime = Clock::now();
    const std::int64_t markFrame = recorder.recordedBytes() / 4;
    std::optional<Clock::time_point> told;
    QByteArray text;
    testing::spinUntil(
        [&] {
            text += monitor.readAll();
            if (text.contains("xesam:trackNumber") || text.contains("mpris:trackid")) {
                told = Clock::now();
                return true;
            }
            return false;
        },
        std::chrono::seconds(kFirstTrackSeconds + 3), 2ms);
    monitor.kill();
    monitor.waitForFinished();
    const QByteArray pcm = recorder.finish();
    if (!told) {
        std::printf("track change to PropertiesChanged: never told\n");
        return;
    }
    // Track 2's tone begins where track 1's first sound plus its length is: find the first
    // sound and count on from there.
    const std::int64_t first = firstSoundFrom(pcm, 0);
    const std::int64_t changeFrame = first + std::int64_t{kFirstTrackSeconds} * 44100;
    const auto heardAt = markTime + std::chrono::microseconds((changeFrame - markFrame) * 1'000'000 / 44100);
    std::printf("track change heard to PropertiesChanged: %.0f ms\n", msSince(heardAt, *told));
}

// Track clicks on a drive at 1x: from the click to the first 10 ms of the track asked for,
// on the recording's own clock.
void trackClicksAtOneTimes(const QTemporaryDir &dir, int rounds)
{
    constexpr int kTracks = 6;
    testing::MonitorRecorder recorder;
    if (!recorder.start())
        return;
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    control.addDrive(kDrive);
    control.slowReads(kDrive, 1.0);
    control.insert(kDrive, writeDisc(dir, "clicks", kTracks, 20));
    testing::TrackListener ear(recorder, kMaxTone);
    testing::PlayerProcess player;
    if (!startPlayer(player, control) || !ear.waitForTrack(1, 10s)) {
        std::printf("track click at 1x: no sound\n");
        return;
    }
    player.clickToolbar(2);  // the track list
    testing::spinFor(500ms);
    std::vector<double> times;
    int track = 1;
    for (int i = 0; i < rounds; ++i) {
        track = (track + 1) % kTracks + 1;
        const std::int64_t atClick = recorder.recordedBytes() / 4;
        player.clickTrackButton(track);
        double took = -1;
        if (ear.waitForTrack(track, 3s)) {
            testing::spinFor(100ms);
            const QByteArray all = recorder.tail(recorder.recordedBytes() - atClick * 4);
            const auto mono = testing::monoFrames(std::as_bytes(std::span(all.constData(), std::size_t(all.size()))));
            constexpr std::size_t kWindow = 441;
            for (std::size_t at = 0; at + kWindow <= mono.size(); at += kWindow / 4) {
                if (testing::dominantTrack(std::span(mono).subspan(at, kWindow), kTracks) == track) {
                    took = double(at) * 1000.0 / 44100;
                    break;
                }
            }
        }
        times.push_back(took);
        testing::spinFor(1s);
    }
    std::sort(times.begin(), times.end());
    if (times.empty() || times.front() < 0) {
        std::printf("track click to first sound at 1x: a click was not heard within 3 s\n");
        return;
    }
    std::printf("track click to first sound at 1x: median %.0f ms, worst %.0f ms (%zu clicks)\n",
                times[times.size() / 2], times.back(), times.size());
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
    QTemporaryDir dir;
    windowWithANeverReadyDrive(dir);
    startToFirstSound(dir);
    trackChangeToPropertiesChanged(dir);
    scratchSilence(dir);
    trackClicksAtOneTimes(dir, 5);
    dropouts(dir, 1.0, false, seconds);
    dropouts(dir, 4.0, false, seconds);
    dropouts(dir, 1.2, true, seconds);
    return 0;
}
