// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "device/audio/system_audio_output.h"
#include "device/media_control.h"
#include "disc/packed_time.h"
#include "support/event_wait.h"
#include "support/manual_output.h"
#include "support/scripted_drive.h"
#include "support/server_streams.h"
#include "support/sound_server.h"

using namespace rondalin;
using namespace rondalin::testing;
using Button = MediaControl::Button;

namespace {

const QString kDrive = QStringLiteral("/dev/sr0");

struct MediaControlTest : ::testing::Test {
    ScriptedDrives drives;
    std::shared_ptr<ScriptedDriveState> state = drives.add(kDrive);
    ManualClock clock;
    std::unique_ptr<MediaControl> M;

    void SetUp() override { makeControl(); }

    void makeControl()
    {
        M = std::make_unique<MediaControl>(
            DeviceOptions{drives.opener(), clock.factory(), std::chrono::milliseconds(0), {}});
    }

    void openDisc(ScriptedDisc disc)
    {
        state->insert(std::move(disc));
        M->setFileName(kDrive);
        ASSERT_TRUE(M->setCommand("Open"));
        M->setTimeFormat(kFormatTmsf);
    }

    bool playTrack(int t)
    {
        M->setFrom(static_cast<std::uint32_t>(t));
        return M->setCommand("Play");
    }

    TmsfTime position() { return decodeTmsf(M->Position()); }

    std::size_t readCount()
    {
        std::lock_guard lock(state->mutex);
        return state->readStarts.size();
    }
    // The first sectors of the reads the drive was asked for since it had had `count`.
    std::vector<std::int32_t> readsSince(std::size_t count)
    {
        std::lock_guard lock(state->mutex);
        return {state->readStarts.begin() + static_cast<std::ptrdiff_t>(std::min(count, state->readStarts.size())),
                state->readStarts.end()};
    }
};

// Tracks of 10 s each unless a test says otherwise.
ScriptedDisc fiveTracks()
{
    return ScriptedDisc::uniform(5, 10);
}

}  // namespace

TEST_F(MediaControlTest, OpenAndCloseReportTracksAndModes)
{
    EXPECT_EQ(M->Mode(), kModeNotReady);
    EXPECT_EQ(M->Tracks(), 0);
    openDisc(fiveTracks());
    EXPECT_EQ(M->Mode(), kModeStopped);
    EXPECT_EQ(M->Tracks(), 5);
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
    EXPECT_TRUE(M->setCommand("Close"));
    EXPECT_EQ(M->Mode(), kModeNotReady);
    EXPECT_EQ(M->Tracks(), 0);
    EXPECT_EQ(M->Position(), 0u);
}

TEST_F(MediaControlTest, OpenWithoutADiscOrADrive)
{
    M->setFileName(kDrive);
    EXPECT_TRUE(M->setCommand("Open"));  // an empty drive opens, with nothing on it
    EXPECT_EQ(M->Mode(), kModeNotReady);
    EXPECT_EQ(M->Tracks(), 0);

    state->openTray();
    EXPECT_TRUE(M->setCommand("Open"));
    EXPECT_EQ(M->Mode(), kModeOpen);

    M->setFileName("/not/a/drive");
    EXPECT_FALSE(M->setCommand("Open"));
    EXPECT_EQ(M->Mode(), kModeNotReady);
    EXPECT_EQ(M->Tracks(), 0);
    EXPECT_FALSE(M->setCommand("Play"));
    EXPECT_FALSE(M->setCommand("Bogus"));
}

TEST_F(MediaControlTest, TrackLengthAnswersForTheSelectedTrack)
{
    openDisc({.lengths = {3 * 4500 + 7 * 75 + 74, 10 * 4500 + 45 * 75}, .dataTracks = {}, .firstLsn = 0});
    M->setTrack(1);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{3, 7, 74}));
    M->setTrack(2);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{10, 45, 0}));
    for (int t : {0, 3, -1, 1000}) {
        M->setTrack(t);
        EXPECT_EQ(M->Track(), t);  // reads back whatever was written
        EXPECT_EQ(M->TrackLength(), 0u);
    }
}

TEST_F(MediaControlTest, PlaysFromATrackToTheEndOfTheDiscAndStandsStopped)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(3));
    EXPECT_EQ(M->Mode(), kModePlaying);
    EXPECT_EQ(position(), (TmsfTime{3, 0, 0, 0}));
    clock.advanceSectors(5 * 75 + 3);
    EXPECT_EQ(position(), (TmsfTime{3, 0, 5, 3}));
    clock.advanceSectors(10 * 75);
    EXPECT_EQ(position(), (TmsfTime{4, 0, 5, 3}));
    clock.playToEnd();
    EXPECT_EQ(clock.log().played, 3 * 750 * kBytesPerSector);
    EXPECT_EQ(M->Mode(), kModeStopped);
    EXPECT_EQ(position().track, 5u);
    EXPECT_EQ(clock.log().stops, 1);
}

TEST_F(MediaControlTest, PlayAfterPauseResumesWhereItWas)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(2));
    clock.advanceSectors(2 * 75);
    ASSERT_TRUE(M->setCommand("Pause"));
    EXPECT_EQ(M->Mode(), kModePaused);
    EXPECT_EQ(clock.advanceSectors(75), 0);  // a paused output plays nothing
    EXPECT_EQ(position(), (TmsfTime{2, 0, 2, 0}));
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(M->Mode(), kModePlaying);
    clock.advanceSectors(75);
    EXPECT_EQ(position(), (TmsfTime{2, 0, 3, 0}));
    EXPECT_EQ(clock.log().starts, 1);  // resumed, not restarted
}

TEST_F(MediaControlTest, StopReturnsToTheStartOfTheDisc)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(4));
    clock.advanceSectors(100);
    ASSERT_TRUE(M->setCommand("Stop"));
    EXPECT_EQ(M->Mode(), kModeStopped);
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
    EXPECT_FALSE(clock.log().running);
    ASSERT_TRUE(M->setCommand("Play"));  // no From written: from where it stands
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
}

TEST_F(MediaControlTest, AFromThatNamesNoTrackChangesNothing)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(2));
    clock.advanceSectors(75);
    for (std::uint32_t from : {0u, 6u, 255u, packTmsf({2, 0, 10, 0}), packTmsf({1, 9, 0, 0})}) {
        M->setFrom(from);
        EXPECT_FALSE(M->setCommand("Play")) << from;
        EXPECT_EQ(M->Mode(), kModePlaying);
        EXPECT_EQ(position(), (TmsfTime{2, 0, 1, 0}));
    }
    EXPECT_EQ(clock.log().starts, 1);
}

TEST_F(MediaControlTest, AFromWithinATrackPlaysFromThere)
{
    openDisc(fiveTracks());
    M->setFrom(packTmsf({4, 0, 3, 10}));
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(position(), (TmsfTime{4, 0, 3, 10}));
}

TEST_F(MediaControlTest, DataTracksAreListedButPassedOver)
{
    ScriptedDisc disc = ScriptedDisc::uniform(4, 2);
    disc.dataTracks = {2, 4};
    openDisc(disc);
    EXPECT_EQ(M->Tracks(), 4);
    clock.log().record = true;
    ASSERT_TRUE(playTrack(1));
    clock.playToEnd();
    const auto &heard = clock.log().heard;
    ASSERT_EQ(heard.size(), 2u * 150 * kBytesPerSector);  // tracks 1 and 3 only
    std::int16_t firstOfSecondHalf = 0;
    std::memcpy(&firstOfSecondHalf, heard.data() + 150 * kBytesPerSector, 2);
    EXPECT_EQ(firstOfSecondHalf, scriptedSample(300, 0));  // track 3 starts at sector 300
    EXPECT_EQ(M->Mode(), kModeStopped);

    ASSERT_TRUE(playTrack(2));  // from a data track: the next audio track
    EXPECT_EQ(position(), (TmsfTime{3, 0, 0, 0}));
    EXPECT_FALSE(playTrack(4));  // nothing audible after it
}

// An enhanced CD: the last audio track ends with its session; the gap after it is no track's,
// and Play after the audio's end starts the disc again.
TEST_F(MediaControlTest, AnEnhancedCdsLastAudioTrackEndsWithItsSession)
{
    state->sessionStarts = {4};
    openDisc({.lengths = {300, 225, 375, 225}, .dataTracks = {4}, .firstLsn = 0});
    M->setTrack(3);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{0, 5, 0}));
    M->setTrack(4);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{0, 3, 0}));
    ASSERT_TRUE(playTrack(3));
    clock.playToEnd();
    EXPECT_EQ(clock.log().played, 375 * kBytesPerSector);
    EXPECT_EQ(M->Mode(), kModeStopped);
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(position(), (TmsfTime{1, 0, 0, 0}));
}

TEST_F(MediaControlTest, NoMoreThan99TracksAreReported)
{
    openDisc(ScriptedDisc::uniform(120, 1));
    EXPECT_EQ(M->Tracks(), 99);
    M->setTrack(99);
    EXPECT_EQ(decodeMsf(M->TrackLength()), (MsfTime{0, 1, 0}));
    ASSERT_TRUE(playTrack(99));
    EXPECT_EQ(clock.playToEnd(), 75 * kBytesPerSector);  // the disc ends with track 99
}

TEST_F(MediaControlTest, TrayOpenedUnderAPlayingDiscThenANewDisc)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(1));
    state->openTray();
    M->device().checkDrive();
    EXPECT_EQ(M->Mode(), kModeOpen);
    EXPECT_EQ(M->Tracks(), 0);
    EXPECT_FALSE(clock.log().running);

    state->insert(ScriptedDisc::uniform(8, 5));
    M->device().checkDrive();
    EXPECT_EQ(M->Mode(), kModeStopped);
    EXPECT_EQ(M->Tracks(), 8);
}

TEST_F(MediaControlTest, ADiscSwappedWhileOpenIsReadAgain)
{
    openDisc(fiveTracks());
    state->insert(ScriptedDisc::uniform(12, 5));  // the drive reports a media change
    M->device().checkDrive();
    EXPECT_EQ(M->Tracks(), 12);
    state->removeDisc();
    M->device().checkDrive();
    EXPECT_EQ(M->Mode(), kModeNotReady);
    EXPECT_EQ(M->Tracks(), 0);
}

TEST_F(MediaControlTest, EjectOpensTheTrayAndClosesItAgain)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(1));
    // The drive's own thread carries the command out; the mode follows once it has.
    M->press(Button::Eject);
    ASSERT_TRUE(spinUntil([&] { return M->Mode() == kModeOpen; }, std::chrono::seconds(5)));
    EXPECT_FALSE(clock.log().running);
    M->press(Button::Eject);
    ASSERT_TRUE(spinUntil([&] { return M->Mode() == kModeStopped; }, std::chrono::seconds(5)));
    EXPECT_EQ(M->Tracks(), 5);
}

// A drive that refuses (a locked tray, a disc image) leaves the music playing.
TEST_F(MediaControlTest, ARefusedEjectChangesNothing)
{
    openDisc(fiveTracks());
    state->canEject = false;
    ASSERT_TRUE(playTrack(2));
    clock.advanceSectors(75);
    M->press(Button::Eject);
    spinFor(std::chrono::milliseconds(300));
    EXPECT_EQ(M->Mode(), kModePlaying);
    EXPECT_TRUE(clock.log().running);
    EXPECT_EQ(clock.advanceSectors(75), 75 * kBytesPerSector);
    EXPECT_EQ(position(), (TmsfTime{2, 0, 2, 0}));
}

// A read that takes the drive seconds does not hold up the window's thread: stopping or
// replacing the play returns while the reader is still inside it.
TEST_F(MediaControlTest, StopAndPlayDoNotWaitForASlowRead)
{
    openDisc(fiveTracks());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> entered;
    std::atomic<bool> first{true};
    state->beforeRead = [&, released] {
        if (first.exchange(false)) {
            entered.set_value();
            released.wait();
        }
    };
    ASSERT_TRUE(playTrack(1));
    settle();
    entered.get_future().wait();  // the reader is stuck in its first read
    // Should the window's thread wait for the reader after all, the read ends by itself
    // after a while and the test fails instead of hanging.
    std::atomic<bool> stopped{false};
    std::atomic<bool> releasedTooLate{false};
    std::jthread watchdog([&](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(3), [] { return false; });
        releasedTooLate = !stopped;
        release.set_value();
    });

    EXPECT_TRUE(M->setCommand("Stop"));
    EXPECT_TRUE(playTrack(3));
    settle();  // the new play is handed to the reader that is still stuck
    EXPECT_TRUE(M->setCommand("Stop"));
    stopped = true;
    watchdog.request_stop();
    watchdog.join();
    EXPECT_FALSE(releasedTooLate);
    EXPECT_EQ(M->Mode(), kModeStopped);
    M.reset();  // the reader's last look at this test's gate

}

// What Prev and Next do by themselves after their events, with and without the handler
// choosing a track: the handler's restart and the step that follows make one play, started
// from the right sector once the event loop has control again.
TEST_F(MediaControlTest, PrevAndNextStepByThemselvesWithOnePlayAPress)
{
    struct Case {
        const char *name;
        Button button;
        int track;             // selected and playing
        int secondsIn;         // into the track when pressed
        int handlerWrites;     // the handler writes this Track (0: it writes none)
        int expectedTrack;     // playing afterwards, from its start
    };
    const Case cases[] = {
        {"next on a middle track steps", Button::Next, 3, 5, 0, 4},
        {"next on the first track steps", Button::Next, 1, 5, 0, 2},
        {"next on the last track stays", Button::Next, 5, 5, 0, 5},
        {"next with a chosen track", Button::Next, 3, 5, 1, 1},
        {"prev late in a track restarts it", Button::Prev, 3, 5, 0, 3},
        {"prev at two seconds restarts it", Button::Prev, 3, 2, 0, 3},
        {"prev early in a track steps back", Button::Prev, 3, 1, 0, 2},
        {"prev early in the first track restarts it", Button::Prev, 1, 1, 0, 1},
        {"prev with a chosen track", Button::Prev, 1, 5, 5, 5},
        {"prev early with a chosen track", Button::Prev, 3, 1, 4, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeControl();
        openDisc(fiveTracks());
        M->setTrack(c.track);
        ASSERT_TRUE(playTrack(c.track));
        clock.advanceSectors(c.secondsIn * 75);
        int events = 0;
        auto handler = [&](qint16 &) {
            ++events;
            // A handler in the window's form: maybe choose a track, then restart it.
            if (c.handlerWrites)
                M->setTrack(c.handlerWrites);
            M->setFrom(static_cast<std::uint32_t>(M->Track()));
            M->setCommand("Play");
        };
        QObject::connect(M.get(), &MediaControl::PrevClick, M.get(), handler);
        QObject::connect(M.get(), &MediaControl::NextClick, M.get(), handler);
        const int startsBefore = clock.log().starts;
        const std::size_t readsBefore = readCount();
        M->press(c.button);
        EXPECT_EQ(events, 1);
        // The window reads the new play at once, before anything of it has started.
        EXPECT_EQ(position(), (TmsfTime{static_cast<unsigned>(c.expectedTrack), 0, 0, 0}));
        EXPECT_EQ(M->Track(), c.expectedTrack);
        EXPECT_EQ(M->Mode(), kModePlaying);
        EXPECT_EQ(clock.log().starts, startsBefore);
        EXPECT_FALSE(clock.log().running);

        settle();
        EXPECT_EQ(clock.log().starts, startsBefore + 1);
        clock.log().heard.clear();
        clock.log().record = true;
        ASSERT_EQ(clock.advanceSectors(1), kBytesPerSector);
        clock.log().record = false;
        std::int16_t first = 0;
        std::memcpy(&first, clock.log().heard.data(), 2);
        EXPECT_EQ(first, scriptedSample(M->device().trackStart(c.expectedTrack), 0));
        // The drive was asked for the start of the play that won, and never for the start of
        // the handler's play that the step replaced.
        const std::vector<std::int32_t> reads = readsSince(readsBefore);
        const int handlersTrack = c.handlerWrites ? c.handlerWrites : c.track;
        EXPECT_EQ(std::ranges::count(reads, M->device().trackStart(c.expectedTrack)), 1);
        if (handlersTrack != c.expectedTrack) {
            EXPECT_EQ(std::ranges::count(reads, M->device().trackStart(handlersTrack)), 0);
        }
    }
}

// Whatever one event asks of the device, only the last of it reaches the output and the
// drive; a stop, pause, close, reopen or disc change after a play drops its start.
TEST_F(MediaControlTest, ABurstOfCommandsInOneEventPlaysOnlyTheLast)
{
    struct Case {
        const char *name;
        std::function<void()> burst;
        int mode;          // right after the burst and once it has been carried out
        int startTrack;    // the play's first track (0: nothing starts)
    };
    const auto play = [this](int t) { return [this, t] { EXPECT_TRUE(playTrack(t)); }; };
    const auto command = [this](const char *word) { return [this, word] { M->setCommand(word); }; };
    const Case cases[] = {
        {"three plays", [&] { play(2)(); play(4)(); play(3)(); }, kModePlaying, 3},
        {"play then resume", [&] { play(2)(); command("Play")(); }, kModePlaying, 2},
        {"play then stop", [&] { play(2)(); command("Stop")(); }, kModeStopped, 0},
        {"play then pause", [&] { play(2)(); command("Pause")(); }, kModePaused, 0},
        {"play then close", [&] { play(2)(); command("Close")(); }, kModeNotReady, 0},
        {"play then open again", [&] { play(2)(); command("Open")(); }, kModeStopped, 0},
        {"play then a new disc", [&] {
             play(2)();
             state->insert(ScriptedDisc::uniform(3, 10));
             M->device().checkDrive();
         }, kModeStopped, 0},
        {"stop then play", [&] { command("Stop")(); play(5)(); }, kModePlaying, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeControl();
        openDisc(fiveTracks());
        const int startsBefore = clock.log().starts;
        const std::size_t readsBefore = readCount();
        c.burst();
        EXPECT_EQ(M->Mode(), c.mode);
        settle();
        EXPECT_EQ(M->Mode(), c.mode);
        EXPECT_EQ(clock.log().starts, startsBefore + (c.startTrack ? 1 : 0));
        if (c.startTrack == 0) {
            spinFor(std::chrono::milliseconds(50));  // time for a reader that should not be there
            EXPECT_EQ(readCount(), readsBefore);
            continue;
        }
        ASSERT_GT(clock.advanceSectors(1), 0);
        const std::vector<std::int32_t> reads = readsSince(readsBefore);
        ASSERT_FALSE(reads.empty());
        EXPECT_EQ(reads.front(), M->device().trackStart(c.startTrack));
        EXPECT_TRUE(std::ranges::all_of(reads, [&](std::int32_t lsn) { return lsn >= M->device().trackStart(c.startTrack); }));
    }
}

// Paused before its start, a play stands at that start; Play then plays it from there.
TEST_F(MediaControlTest, PauseBeforeAPlayStartedHoldsItAtItsStart)
{
    openDisc(fiveTracks());
    M->setFrom(packTmsf({3, 0, 4, 0}));
    ASSERT_TRUE(M->setCommand("Play"));
    ASSERT_TRUE(M->setCommand("Pause"));
    settle();
    EXPECT_EQ(M->Mode(), kModePaused);
    EXPECT_EQ(position(), (TmsfTime{3, 0, 4, 0}));
    EXPECT_EQ(clock.log().starts, 0);

    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(M->Mode(), kModePlaying);
    clock.advanceSectors(75);
    EXPECT_EQ(clock.log().starts, 1);
    EXPECT_EQ(position(), (TmsfTime{3, 0, 5, 0}));
}

TEST_F(MediaControlTest, CancelledPrevOrNextTakesNoStep)
{
    openDisc(fiveTracks());
    M->setTrack(2);
    ASSERT_TRUE(playTrack(2));
    QObject::connect(M.get(), &MediaControl::NextClick, M.get(), [](qint16 &cancel) { cancel = 1; });
    M->press(Button::Next);
    EXPECT_EQ(position().track, 2u);
}

TEST_F(MediaControlTest, CompletionEventsFollowTheButtonsOwnActionsOnly)
{
    openDisc(fiveTracks());
    std::vector<std::pair<QString, int>> seen;
    QObject::connect(M.get(), &MediaControl::PlayCompleted, M.get(), [&](qint32 error) {
        seen.emplace_back("play", M->Mode());
        EXPECT_EQ(error, 0);
    });
    QObject::connect(M.get(), &MediaControl::StopCompleted, M.get(), [&](qint32) { seen.emplace_back("stop", M->Mode()); });
    bool pauseSawPlaying = false;
    QObject::connect(M.get(), &MediaControl::PauseClick, M.get(), [&](qint16 &) { pauseSawPlaying = M->Mode() == kModePlaying; });

    playTrack(1);
    M->setCommand("Stop");
    EXPECT_TRUE(seen.empty());  // commands from the program raise no completion

    M->press(Button::Play);
    M->press(Button::Pause);
    EXPECT_TRUE(pauseSawPlaying);  // the event comes before the pause
    EXPECT_EQ(M->Mode(), kModePaused);
    M->press(Button::Stop);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(QString("play"), int(kModePlaying)));
    EXPECT_EQ(seen[1], std::make_pair(QString("stop"), int(kModeStopped)));
}

TEST_F(MediaControlTest, StatusUpdatesFollowTheIntervalAndTheDevice)
{
    QSignalSpy updates(M.get(), &MediaControl::StatusUpdate);
    EXPECT_EQ(M->UpdateInterval(), 1000);
    M->setUpdateInterval(20);
    QTest::qWait(150);
    EXPECT_EQ(updates.count(), 0);  // nothing open: not ready

    openDisc(fiveTracks());
    EXPECT_TRUE(updates.wait(1000));
    M->setUpdateInterval(0);
    updates.clear();
    QTest::qWait(150);
    EXPECT_EQ(updates.count(), 0);

    M->setUpdateInterval(1000);
    EXPECT_TRUE(updates.wait(3000));
}

// A status event is raised with one reading of what is heard: everything it updates sees
// the same moment, however far the sound moves on meanwhile, until a command moves it.
TEST_F(MediaControlTest, AStatusEventCarriesOneReadingOfThePosition)
{
    openDisc(fiveTracks());
    ASSERT_TRUE(playTrack(2));
    clock.advanceSectors(75);
    std::vector<std::int32_t> seen;
    std::vector<TmsfTime> shown;
    QObject handler;
    QObject::connect(M.get(), &MediaControl::StatusUpdate, &handler, [&] {
        seen.push_back(M->heard().lsn);
        shown.push_back(position());
        clock.advanceSectors(150);
        seen.push_back(M->heard().lsn);
        shown.push_back(position());
        M->setUpdateInterval(0);
        playTrack(4);
    });
    M->setUpdateInterval(10);
    ASSERT_TRUE(spinUntil([&] { return !seen.empty(); }, std::chrono::seconds(3)));
    spinFor(std::chrono::milliseconds(20));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(shown[0], (TmsfTime{2, 0, 1, 0}));
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(M->heard().track, 4);
    EXPECT_EQ(position(), (TmsfTime{4, 0, 0, 0}));
}

// Through a real sound server: every press of Next in the middle of a disc makes one new
// stream there, counted by the server itself, and it holds one of ours at the end.
TEST(PulseAudioMediaControl, OneNewStreamPerPressOfNext)
{
    using namespace std::chrono_literals;
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private sound server of with-pulse";
    ScriptedDrives drives;
    drives.add(kDrive)->insert(ScriptedDisc::uniform(12, 30));
    MediaControl M(DeviceOptions{drives.opener(), makeSystemAudioOutput, std::chrono::milliseconds(0), {}});
    M.setFileName(kDrive);
    ASSERT_TRUE(M.setCommand("Open"));
    M.setTimeFormat(kFormatTmsf);
    // The window's handler for Next between the ends of the disc: play the running track
    // from its start; the step the button takes by itself follows.
    QObject::connect(&M, &MediaControl::NextClick, &M, [&M](qint16 &) {
        M.setFrom(static_cast<std::uint32_t>(M.Track()));
        M.setCommand("Play");
    });

    const qint64 self = QCoreApplication::applicationPid();
    ServerStreams server;
    ASSERT_TRUE(server.connected()) << "the sound server cannot be asked for its streams";
    // Streams this process holds already, from tests before this one, are not this player's.
    const auto earlier = server.indicesOf(self);
    ASSERT_TRUE(earlier) << "the sound server cannot be asked for its streams";
    const int newestEarlier = earlier->empty() ? -1 : earlier->back();
    const auto playersStreams = [&]() -> std::optional<std::vector<int>> {
        auto streams = server.indicesOf(self);
        if (streams)
            std::erase_if(*streams, [&](int index) { return index <= newestEarlier; });
        return streams;
    };
    std::vector<int> ours;
    // A stream of the player's newer than `index`, and playing: its position has moved.
    const auto playsOnANewStream = [&](int index) {
        const auto streams = playersStreams();
        if (!streams)
            return false;
        ours = *streams;
        return !ours.empty() && ours.back() > index && M.device().positionLsn() > M.device().trackStart(M.Track());
    };
    M.setTrack(1);
    M.setFrom(1);
    ASSERT_TRUE(M.setCommand("Play"));
    ASSERT_TRUE(spinUntil([&] { return playsOnANewStream(-1); }, 10s)) << "the first play made no stream";
    ASSERT_EQ(ours.size(), 1u);
    const int first = ours.back();

    constexpr int kPresses = 6;
    for (int press = 1; press <= kPresses; ++press) {
        SCOPED_TRACE(press);
        const int before = ours.back();
        M.press(MediaControl::Button::Next);
        EXPECT_EQ(M.Track(), 1 + press);
        ASSERT_TRUE(spinUntil([&] { return playsOnANewStream(before); }, 10s)) << "no new stream for the press";
        EXPECT_EQ(ours.back(), before + 1) << "more than one stream for one press";
    }
    spinFor(300ms);  // a stream made late would show now
    const auto atTheEnd = playersStreams();
    ASSERT_TRUE(atTheEnd);
    EXPECT_EQ(*atTheEnd, std::vector<int>{first + kPresses});

    ASSERT_TRUE(M.setCommand("Stop"));
    EXPECT_TRUE(spinUntil([&] { const auto now = playersStreams(); return now && now->empty(); }, 5s));
}

// The device tells of the changes it finds in the drive by itself, not of an open or a close
// asked of it; the same disc told as changed while paused keeps its pause.
TEST_F(MediaControlTest, TellsOfADiscChangeFoundInTheDrive)
{
    QSignalSpy changes(M.get(), &MediaControl::discChanged);
    openDisc(fiveTracks());
    EXPECT_EQ(changes.count(), 0);

    ASSERT_TRUE(playTrack(2));
    clock.advanceSectors(kFramesPerSecond);
    ASSERT_TRUE(M->setCommand("Pause"));
    const std::uint32_t pausedAt = M->Position();
    state->insert(fiveTracks());  // the same disc, reported as changed
    M->device().checkDrive();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(M->Mode(), kModePaused);
    ASSERT_TRUE(M->setCommand("Play"));
    EXPECT_EQ(M->Position(), pausedAt);

    ASSERT_TRUE(M->setCommand("Pause"));
    state->insert(ScriptedDisc::uniform(3, 7));
    M->device().checkDrive();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(M->Mode(), kModeStopped);
    EXPECT_EQ(M->Tracks(), 3);

    state->openTray();
    M->device().checkDrive();
    EXPECT_EQ(changes.count(), 2);
    ASSERT_TRUE(M->setCommand("Close"));
    M->setFileName(kDrive);
    ASSERT_TRUE(M->setCommand("Open"));
    EXPECT_EQ(changes.count(), 2);
}

// A track that begins by itself is told about when it is heard, without waiting for a status run.
TEST_F(MediaControlTest, TellsOfTheNextTrackWhenItIsHeard)
{
    openDisc(ScriptedDisc::uniform(3, 1));
    QSignalSpy heard(&M->device(), &CdAudioDevice::heardTrackChanged);
    ASSERT_TRUE(playTrack(1));
    clock.advanceSectors(kFramesPerSecond - 5);
    rondalin::testing::spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(heard.count(), 0) << "told before the track was heard";
    clock.advanceSectors(10);
    ASSERT_TRUE(rondalin::testing::spinUntil([&] { return heard.count() > 0; }, std::chrono::seconds(5)));
    EXPECT_EQ(heard.count(), 1);
    EXPECT_EQ(heard.front().front().toInt(), 2);
}
