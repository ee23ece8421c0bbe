// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <csignal>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/fake_cdrom_control.h"
#include "support/monitor_recorder.h"
#include "support/player_process.h"
#include "support/sound_server.h"
#include "support/track_listener.h"

// The real program on simulated CD-ROM drives (the preload library under tests/support),
// on a private X display and sound server: trays opened from outside and by the Eject
// button, discs swapped, locked trays, scratches, slow drives and a drive pulled out, judged
// by what the null sink plays and by what the drive was asked.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using test::FakeCdromControl;
using testing::MonitorRecorder;

constexpr int kTrackSeconds = 4;
constexpr int kMaxTone = 6;  // tracks told apart by their tones, 1..kMaxTone
constexpr int kQuietestSpeed = 8;  // a read speed above this would not be a quiet one
constexpr const char *kDrive = "/dev/sr5";
constexpr const char *kSecondDrive = "/dev/sr6";

// The program, started on the control's drives; `drives` replaces the system's list unless
// it is null, when the program looks for drives as a user's copy does.
class Player : public testing::PlayerProcess {
public:
    bool start(const FakeCdromControl &control, const std::optional<QString> &drives)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (drives)
            env.insert("RONDALIN_DRIVES", *drives);
        else
            env.remove("RONDALIN_DRIVES");
        for (const auto &[name, value] : control.environment())
            env.insert(QString::fromStdString(name), QString::fromStdString(value));
        return startWith(env);
    }
};

struct FakeDriveEndToEnd : ::testing::Test {
    QTemporaryDir dir;
    MonitorRecorder recorder;
    testing::TrackListener ear{recorder, kMaxTone};
    FakeCdromControl control = FakeCdromControl::forChildProcess();
    Player player;

    void SetUp() override
    {
        if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a private sound server and an X display";
        ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();
    }

    std::string writeDisc(const std::string &name, int tracks, int seconds = kTrackSeconds)
    {
        const std::string cue = dir.filePath(QString::fromStdString(name + ".cue")).toStdString();
        DiscImageLayout disc;
        disc.tracks.assign(static_cast<std::size_t>(tracks), TrackLayout{seconds * 75, false});
        EXPECT_TRUE(writeDiscImage(cue, disc));
        return cue;
    }

    // One look every 100 ms over `duration`: the track heard at each, 0 for silence.
    std::vector<int> timeline(std::chrono::milliseconds duration)
    {
        std::vector<int> looks;
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end) {
            looks.push_back(ear.sounding());
            testing::spinFor(100ms);
        }
        return looks;
    }

    std::size_t count(const std::string &device, const std::string &what) const
    {
        return control.logOf(device, what).size();
    }

    bool waitForLogLine(const std::string &device, const std::string &what, std::size_t atLeast,
                        std::chrono::milliseconds timeout)
    {
        return testing::spinUntil([&] { return count(device, what) >= atLeast; }, timeout, 50ms);
    }
};

// Runs of equal looks folded into one, silences dropped.
std::vector<int> heardOrder(const std::vector<int> &looks)
{
    std::vector<int> heard;
    for (int t : looks) {
        if (t != 0 && (heard.empty() || heard.back() != t))
            heard.push_back(t);
    }
    return heard;
}

std::string describe(const std::vector<int> &looks)
{
    std::string text;
    for (int t : looks)
        text += std::to_string(t);
    return text;
}

// The longest run of silent looks after the first sound, in looks of 100 ms.
int longestSilence(const std::vector<int> &looks)
{
    int longest = 0, run = 0;
    bool started = false;
    for (int t : looks) {
        started = started || t != 0;
        run = started && t == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The runs of digital silence in a recording, at least `shortest` frames long, after the first
// sound and before `endFrame`; a run still going at `endFrame` does not count.
std::vector<std::int64_t> silentRuns(const QByteArray &pcm, std::int64_t endFrame, std::int64_t shortest)
{
    std::vector<std::int64_t> runs;
    const std::int64_t frames = std::min<std::int64_t>(pcm.size() / 4, endFrame);
    const auto *samples = reinterpret_cast<const std::int16_t *>(pcm.constData());
    bool started = false;
    std::int64_t run = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
        const bool quiet = samples[2 * f] == 0 && samples[2 * f + 1] == 0;
        if (!quiet && started && run >= shortest)
            runs.push_back(run);
        started = started || !quiet;
        run = quiet ? run + 1 : 0;
    }
    return runs;
}

// The first frame of sound in a recording, or its end.
std::int64_t firstSound(const QByteArray &pcm)
{
    const auto *samples = reinterpret_cast<const std::int16_t *>(pcm.constData());
    std::int64_t f = 0;
    while (f < pcm.size() / 4 && samples[2 * f] == 0 && samples[2 * f + 1] == 0)
        ++f;
    return f;
}

constexpr std::int64_t kFramesPerMs = 44100 / 1000;

TEST_F(FakeDriveEndToEnd, ADriveThroughTrayOpenedDiscsChangedAndEject)
{
    const std::string first = writeDisc("first", 4);
    const std::string second = writeDisc("second", 2);
    control.addDrive(kDrive);
    control.insert(kDrive, first);
    ASSERT_TRUE(player.start(control, QString(kDrive)));

    ASSERT_TRUE(ear.waitForTrack(1, 5s)) << "the disc in the drive did not start by itself";
    ASSERT_GE(count(kDrive, "speed"), 1u);
    for (const std::string &line : control.logOf(kDrive, "speed"))
        EXPECT_LE(std::stoi(line.substr(6)), kQuietestSpeed) << line;

    // The tray opened from outside while playing.
    player.clickTransport(1);
    ASSERT_TRUE(ear.waitForTrack(2, 2s));
    control.openTray(kDrive);
    const auto opened = std::chrono::steady_clock::now();
    // A second is the aim; a loaded machine delays the sink's monitor too, hence the margin.
    EXPECT_TRUE(ear.waitForTrack(0, 2s)) << "still sounding two seconds after the tray opened";
    std::printf("silence %lld ms after the tray opened\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - opened).count()));

    // Another disc put in and the tray closed: picked up and played from track 1.
    control.remove(kDrive);
    control.insert(kDrive, second);
    const std::size_t speedsBefore = count(kDrive, "speed");
    control.closeTray(kDrive);
    EXPECT_TRUE(ear.waitForTrack(1, 3s)) << "the new disc was not played within 3 s";
    EXPECT_GT(count(kDrive, "speed"), speedsBefore) << "the read speed was not asked again for the new disc";

    // Swapped under a closed tray, while track 2 of the old disc plays: the new disc's first
    // track, and nothing of the old one once it began.
    player.clickTransport(1);
    ASSERT_TRUE(ear.waitForTrack(2, 2s));
    control.insert(kDrive, first);
    ASSERT_TRUE(ear.waitForTrack(1, 4s)) << "the swapped disc was not played";
    player.clickTransport(1);
    player.clickTransport(1);
    EXPECT_TRUE(ear.waitForTrack(3, 3s)) << "the swapped disc's third track (the old disc had two)";

    // Eject opens the tray; pressed again it closes it and the disc plays again.
    const std::size_t ejects = count(kDrive, "eject ok");
    player.clickTransport(5);
    EXPECT_TRUE(waitForLogLine(kDrive, "eject ok", ejects + 1, 2s)) << "Eject did not reach the drive";
    EXPECT_TRUE(ear.waitForTrack(0, 1500ms)) << "still sounding after Eject";
    player.clickTransport(5);
    EXPECT_TRUE(waitForLogLine(kDrive, "closetray", 1, 2s)) << "Eject on an open tray did not close it";
    EXPECT_TRUE(ear.waitForTrack(1, 4s)) << "the disc was not picked up after the tray closed";
    EXPECT_TRUE(player.running());
}

// A locked tray refuses Eject, and the music goes on as if nothing had been pressed.
TEST_F(FakeDriveEndToEnd, WithTheTrayHeldShutEjectChangesNothingAndTheMusicGoesOn)
{
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc("disc", 3));
    control.lock(kDrive);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));

    player.clickTransport(5);
    EXPECT_TRUE(waitForLogLine(kDrive, "eject refused", 1, 2s));
    const std::vector<int> looks = timeline(2s);
    EXPECT_EQ(longestSilence(looks), 0) << "music stopped on a refused eject: " << describe(looks);
    EXPECT_EQ(count(kDrive, "eject ok"), 0u);
    EXPECT_TRUE(player.running());
}

// A one-second band of unreadable sectors, each failing only after 100 ms as a drive's
// retries do, is heard as about that much silence; the track and the disc then go on.
TEST_F(FakeDriveEndToEnd, AScratchInsideATrackIsABriefSilenceAndPlayGoesOn)
{
    const std::string cue = writeDisc("disc", 3);
    control.addDrive(kDrive);
    control.insert(kDrive, cue);
    // A second of unreadable sectors two seconds into track 2, each read of them failing
    // after the drive's retries.
    control.scratch(kDrive, kTrackSeconds * 75 + 150, 75, 100ms);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    // To a second or two into track 1 again, whatever the pause at the end of the disc (up to a
    // status run).
    const std::vector<int> looks = timeline(std::chrono::seconds(3 * kTrackSeconds + 2));
    std::printf("heard: %s\n", describe(looks).c_str());
    EXPECT_EQ(heardOrder(looks), (std::vector<int>{1, 2, 3, 1})) << describe(looks);
    const int silence = longestSilence(looks);
    EXPECT_GE(silence, 5) << "no silence for the band";
    EXPECT_LE(silence, 30) << "a stall far longer than the band";
    EXPECT_FALSE(control.logOf(kDrive, "read-cd").empty());
    EXPECT_TRUE(player.running());
}

TEST_F(FakeDriveEndToEnd, ASlowDriveSpinsUpAndReadsAtOneTimesWithoutGaps)
{
    const std::string cue = writeDisc("disc", 3);
    control.addDrive(kDrive);
    control.spinUp(kDrive, 3s);
    control.slowReads(kDrive, 1.0);
    control.insert(kDrive, cue);  // spins up from the program's first look
    const auto launched = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(ear.waitForTrack(1, 10s)) << "a drive that spins up for 3 s never played";
    const auto played = std::chrono::steady_clock::now();
    std::printf("window after %lld ms, first sound after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(shown - launched).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(played - launched).count()));
    const std::vector<int> looks = timeline(6s);
    EXPECT_EQ(longestSilence(looks), 0) << "an underrun at 1x: " << describe(looks);
    EXPECT_TRUE(player.running());
}

// A disc put in a drive that takes 3 s to spin up: the window still answers a click (the
// track list opens) well before the drive is ready, and the disc then plays.
// An enhanced CD: its audio session, the gap after it, its data session. The last audio track
// ends at its session's end and the disc goes round to track 1 from there, never into the gap.
TEST_F(FakeDriveEndToEnd, AnEnhancedCdPlaysItsAudioAndGoesRoundBeforeTheGap)
{
    const std::string cue = dir.filePath(QStringLiteral("enhanced.cue")).toStdString();
    DiscImageLayout disc;
    disc.tracks.assign(3, TrackLayout{kTrackSeconds * 75, false});
    disc.tracks.push_back({kTrackSeconds * 75, true, false, true});
    ASSERT_TRUE(writeDiscImage(cue, disc));
    control.addDrive(kDrive);
    control.insert(kDrive, cue);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    const std::vector<int> looks = timeline(std::chrono::seconds(3 * kTrackSeconds + 2));
    EXPECT_EQ(heardOrder(looks), (std::vector<int>{1, 2, 3, 1})) << describe(looks);
    EXPECT_LE(longestSilence(looks), 15) << describe(looks);
    EXPECT_TRUE(control.logOf(kDrive, "out-of-range").empty()) << "read into the gap between the sessions";
    EXPECT_TRUE(player.running());
}

TEST_F(FakeDriveEndToEnd, TheWindowAnswersWhileANewDiscSpinsUp)
{
    const std::string cue = writeDisc("disc", 3);
    control.addDrive(kDrive);
    control.insert(kDrive, cue);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    control.spinUp(kDrive, 3s);
    control.openTray(kDrive);
    ASSERT_TRUE(ear.waitForTrack(0, 2s));
    testing::spinFor(1500ms);  // the watch has seen the open tray

    control.closeTray(kDrive);
    testing::spinFor(1200ms);  // the watch has seen the closed tray and is waiting on the drive
    const int compact = player.height();
    const auto clicked = std::chrono::steady_clock::now();
    player.clickToolbar(2);  // TrackList
    const bool answered = testing::spinUntil([&] { return player.height() != compact; }, 5s, 20ms);
    const auto answeredAfter =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
    std::printf("the window answered a click %lld ms after it, during the spin-up\n",
                static_cast<long long>(answeredAfter.count()));
    EXPECT_TRUE(answered);
    // Generous, for a shared machine: a window held by the drive would take the rest of the
    // 3 s spin-up.
    EXPECT_LT(answeredAfter, 1500ms) << "the window waited for the drive";
    EXPECT_TRUE(ear.waitForTrack(1, 5s)) << "the disc was not played after spinning up";
}

TEST_F(FakeDriveEndToEnd, ADrivePulledOutStopsTheMusicAndPlaysAgainAfterReload)
{
    const std::string cue = writeDisc("disc", 3);
    control.addDrive(kDrive);
    control.insert(kDrive, cue);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));

    control.vanish(kDrive);
    EXPECT_TRUE(ear.waitForTrack(0, 4s)) << "still sounding with the drive gone";
    testing::spinFor(2s);
    ASSERT_TRUE(player.running()) << "the program ended when the drive went away";

    control.comeBack(kDrive);
    testing::spinFor(1500ms);
    player.clickToolbar(1);  // Reload
    EXPECT_TRUE(ear.waitForTrack(1, 5s)) << "no sound after the drive came back and the user reloaded";
    EXPECT_TRUE(player.running());
}

// One press of Next in the middle of a track makes one play: the drive is asked for the
// following track and for nothing at the start of the running one, which the handler asked
// to play first and the step the button takes by itself replaced before it began.
TEST_F(FakeDriveEndToEnd, NextInTheMiddleOfATrackReadsNothingForTheReplacedPlay)
{
    constexpr std::int32_t kTrackSectors = kTrackSeconds * 75;
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc("disc", 4));
    control.trace(true);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    player.clickTransport(1);  // Next
    ASSERT_TRUE(ear.waitForTrack(2, 3s));
    testing::spinFor(1200ms);  // well into track 2: its start has been read and heard
    const std::size_t before = count(kDrive, "read-cd");

    player.clickTransport(1);
    ASSERT_TRUE(ear.waitForTrack(3, 3s));
    const std::vector<std::string> reads = control.logOf(kDrive, "read-cd");
    std::vector<std::int32_t> starts;
    for (std::size_t i = before; i < reads.size(); ++i) {
        std::int32_t lba = 0;
        if (std::sscanf(reads[i].c_str(), "read-cd %d", &lba) == 1)
            starts.push_back(lba);
    }
    const auto near = [&](std::int32_t from, std::int32_t to) {
        return std::ranges::any_of(starts, [&](std::int32_t lba) { return lba >= from && lba < to; });
    };
    EXPECT_TRUE(near(2 * kTrackSectors - 75, 2 * kTrackSectors + 75)) << "no read at the start of track 3";
    EXPECT_FALSE(near(kTrackSectors - 75, kTrackSectors + 75)) << "the replaced play of track 2 was read";
    EXPECT_TRUE(player.running());
}

TEST_F(FakeDriveEndToEnd, TwoDrivesTheProbeFindsTheDiscInTheSecond)
{
    control.addDrive(kDrive);
    control.addDrive(kSecondDrive);
    control.insert(kSecondDrive, writeDisc("disc", 2));
    ASSERT_TRUE(player.start(control, QString("%1:%2").arg(kDrive, kSecondDrive)));
    EXPECT_TRUE(ear.waitForTrack(1, 5s)) << "the disc in the second drive was not found";
}

// The drive box lists only CD drives, so the first is probed like the others.
TEST_F(FakeDriveEndToEnd, TwoDrivesTheProbeFindsTheDiscInTheFirst)
{
    control.addDrive(kDrive);
    control.addDrive(kSecondDrive);
    control.insert(kDrive, writeDisc("disc", 2));
    ASSERT_TRUE(player.start(control, QString("%1:%2").arg(kDrive, kSecondDrive)));
    EXPECT_TRUE(ear.waitForTrack(1, 5s)) << "the disc in the first drive was not found";
}

TEST_F(FakeDriveEndToEnd, WithoutAListTheSystemsDriveAtDevCdromIsPlayed)
{
    control.addDrive("/dev/cdrom");
    control.insert("/dev/cdrom", writeDisc("disc", 2));
    ASSERT_TRUE(player.start(control, std::nullopt));
    EXPECT_TRUE(ear.waitForTrack(1, 5s)) << "the drive libcdio lists was not played";
}

// A drive that reads at exactly 1x, for a minute: the buffer read ahead at the start carries
// the play, where reads that only kept up left a dropout every half second (about 100 a
// minute). At exactly 1x nothing can be read ahead later, so a machine starved of CPU for
// longer than that buffer makes a dropout that no reader could avoid: one is allowed for it;
// drive-bench counts them on a quiet machine.
TEST_F(FakeDriveEndToEnd, ADriveAtOneTimesPlaysAMinuteWithoutADropout)
{
    control.addDrive(kDrive);
    control.slowReads(kDrive, 1.0);
    control.insert(kDrive, writeDisc("long", 2, 40));
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 10s));
    testing::spinFor(60s);
    const QByteArray pcm = recorder.finish();
    const std::int64_t from = firstSound(pcm);
    const auto runs = silentRuns(pcm, from + 60 * 44100, 2 * kFramesPerMs);
    std::printf("dropouts in a minute at 1x: %zu\n", runs.size());
    EXPECT_LE(runs.size(), 1u) << runs.size() << " dropouts, the first lasting " << runs.front() / kFramesPerMs << " ms";
}

// A second of unreadable sectors, each failing after 100 ms: a second of silence and no more,
// neither a stall past it nor good audio after it skipped.
TEST_F(FakeDriveEndToEnd, AScratchCostsNoMoreSilenceThanItsOwnLength)
{
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc("disc", 4));
    control.scratch(kDrive, kTrackSeconds * 75 + 150, 75, 100ms);
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    ASSERT_TRUE(ear.waitForTrack(3, 3 * kTrackSeconds * 1000ms));
    const QByteArray pcm = recorder.finish();
    const std::int64_t from = firstSound(pcm);
    const auto runs = silentRuns(pcm, from + 3 * kTrackSeconds * 44100, 2 * kFramesPerMs);
    ASSERT_FALSE(runs.empty()) << "no silence for the scratch";
    const std::int64_t longest = *std::max_element(runs.begin(), runs.end());
    std::printf("silence for a 1000 ms scratch: %lld ms in %zu runs\n", static_cast<long long>(longest / kFramesPerMs),
                runs.size());
    EXPECT_LE(longest, 1050 * kFramesPerMs);
    EXPECT_GE(longest, 950 * kFramesPerMs);
}

// The longest run of digital silence in frames [from, to) of a recording, in frames.
std::int64_t longestQuiet(const QByteArray &pcm, std::int64_t from, std::int64_t to)
{
    const auto *samples = reinterpret_cast<const std::int16_t *>(pcm.constData());
    to = std::min<std::int64_t>(to, pcm.size() / 4);
    std::int64_t longest = 0, run = 0;
    for (std::int64_t f = std::max<std::int64_t>(from, 0); f < to; ++f) {
        run = samples[2 * f] == 0 && samples[2 * f + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The disc's end turns to track 1 within the play, as track 1 turns to track 2: the silence at
// the turn is no longer than at a boundary inside the disc (a tone starting at its zero), give
// or take the sound server's scheduling on a loaded machine.
TEST_F(FakeDriveEndToEnd, TheDiscsEndTurnsToTrackOneAsGaplesslyAsATrackToTheNext)
{
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc("disc", 2));
    ASSERT_TRUE(player.start(control, QString(kDrive)));
    ASSERT_TRUE(ear.waitForTrack(1, 5s));
    ASSERT_TRUE(ear.waitForTrack(2, 2 * kTrackSeconds * 1000ms));
    ASSERT_TRUE(ear.waitForTrack(1, 2 * kTrackSeconds * 1000ms));
    testing::spinFor(500ms);
    const QByteArray pcm = recorder.finish();
    // Track 1's first frame is a zero of its tone: the first sound is one frame into the disc.
    const std::int64_t disc = firstSound(pcm) - 1;
    constexpr std::int64_t kTrack = kTrackSeconds * 44100;
    constexpr std::int64_t kAround = 44100 / 4;
    const std::int64_t inside = longestQuiet(pcm, disc + kTrack - kAround, disc + kTrack + kAround);
    const std::int64_t turn = longestQuiet(pcm, disc + 2 * kTrack - kAround, disc + 2 * kTrack + kAround);
    std::printf("longest silence: %lld frames at track 1 to 2, %lld frames (%.1f ms) at the disc's end to track 1\n",
                static_cast<long long>(inside), static_cast<long long>(turn), static_cast<double>(turn) / kFramesPerMs);
    EXPECT_LE(turn, inside + 2 * kFramesPerMs) << "a gap at the turn that a boundary inside the disc does not have";
}

// A session ending, a terminal's Ctrl+C or its hang-up closes the player as a close of the
// window does: the music stops, the drive is closed, and the program exits with status 0.
TEST_F(FakeDriveEndToEnd, ATerminationSignalClosesThePlayerAsACloseDoes)
{
    control.addDrive(kDrive);
    control.insert(kDrive, writeDisc("disc", 3));
    for (const auto &[signo, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}, std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        Player one;
        ASSERT_TRUE(one.start(control, QString(kDrive)));
        ASSERT_TRUE(ear.waitForTrack(1, 5s));
        const std::size_t closes = count(kDrive, "close");
        one.sendSignal(signo);
        ASSERT_TRUE(one.waitForExit(10000)) << "still running after " << name;
        EXPECT_EQ(one.exitStatus(), 0);
        EXPECT_GT(count(kDrive, "close"), closes) << "the drive was never closed";
        EXPECT_TRUE(ear.waitForTrack(0, 2s));
    }
}

}  // namespace
}  // namespace rondalin
