// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/audio/pulse_audio_output.h"
#include "device/audio/system_audio_output.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"
#include "support/pulse_server.h"
#include "support/sound_server.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace rondalin::testing;
using namespace std::chrono_literals;

// Runs as its own process with PULSE_SERVER naming a socket that does not exist.
TEST(NoSoundServer, TheSystemOutputFallsBackToTheSilentClock)
{
    if (!soundServerAbsent())
        GTEST_SKIP() << "needs PULSE_SERVER to name a socket that does not exist";
    {
        // The look for a server answers through the event loop, and says there is none.
        auto pulse = PulseAudioOutput::connect();
        ASSERT_NE(pulse, nullptr);
        bool failed = false;
        pulse->setFailedHandler([&] { failed = true; });
        EXPECT_TRUE(spinUntil([&] { return failed; }, 10s));
        EXPECT_TRUE(pulse->hasFailed());
        EXPECT_FALSE(pulse->isConnected());
    }

    ToneSource source({{1000, kSampleRate * 60}});
    const auto began = std::chrono::steady_clock::now();
    auto output = makeSystemAudioOutput();
    std::vector<OutputCondition> told;
    output->setConditionHandler([&](OutputCondition condition) { told.push_back(condition); });
    ASSERT_TRUE(output->start(source));
    EXPECT_TRUE(spinUntil([&] { return static_cast<SystemAudioOutput &>(*output).isSilent(); }, 10s));
    spinFor(1s);
    const auto played = output->playedBytes();
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GE(played, kAudioBytesPerSecond / 2);
    EXPECT_LE(played, elapsedUs * kAudioBytesPerSecond / 1'000'000);

    output->pause();
    const auto atPause = output->playedBytes();
    spinFor(300ms);
    EXPECT_EQ(output->playedBytes(), atPause);
    // Resumed, it looks for a server first, finds none and goes on on the clock from the pause.
    output->resume();
    EXPECT_TRUE(spinUntil([&] { return output->playedBytes() > atPause + kAudioBytesPerSecond / 4; }, 5s));
    EXPECT_TRUE(static_cast<SystemAudioOutput &>(*output).isSilent());

    // Silence is told once; a new play, which asks for a server again and hears none, is not
    // told as one that came back.
    output->stop();
    ToneSource again({{1000, kSampleRate * 60}});
    ASSERT_TRUE(output->start(again));
    spinFor(1500ms);
    EXPECT_EQ(told, std::vector<OutputCondition>{OutputCondition::Silent});
}

TEST(PulseAudioSystemOutput, PlaysIntoTheSoundServer)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    // The recorder runs before the play starts, or the first part of the tone would be missing
    // from the count of frames below.
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();

    ToneSource source({{1500, kSampleRate / 2}});
    auto output = makeSystemAudioOutput();
    ASSERT_TRUE(output->start(source));
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    // The position reaches the source's total once the whole half second counts as played. The
    // recorder gets 200 ms more so that the end of the tone is in its data too.
    ASSERT_TRUE(spinUntil([&] { return output->playedBytes() == source.totalBytes(); }, 10s));
    spinFor(200ms);

    const QByteArray raw = recorder.finish();
    const auto mono = monoFrames(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
    // 1000 Hz is not played. It is offered as a second choice so that a segment can be told apart
    // as the wrong tone.
    const double candidates[] = {1000, 1500};
    std::int64_t heard = 0;
    // The lengths of all 1500 Hz segments are added up, so a tone split in two still passes if few
    // frames are lost.
    for (const auto &s : toneSegments(mono, candidates)) {
        EXPECT_NE(s.frequency, 1000);
        if (s.frequency == 1500)
            heard += s.endFrame - s.firstFrame;
    }
    // The sum may be off by 882 frames either way.
    EXPECT_NEAR(double(heard), kSampleRate / 2, 2 * 441);
}

namespace {

// True once the last 100 ms recorded hold `frequency` clearly: the tone is being heard.
bool hearing(const MonitorRecorder &recorder, double frequency)
{
    // Early on the recording can be shorter than the tail asked for. Fewer than 2048 frames count
    // as not hearing, and the amplitude is then not measured.
    const QByteArray raw = recorder.tail(kAudioBytesPerSecond / 10);
    const auto mono = monoFrames(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
    return mono.size() >= 2048 && toneAmplitude(mono, frequency) > 0.3;
}

}  // namespace

TEST(PulseAudioSystemOutput, GoesOnOnAServerRestartedMidPlay)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();

    ToneSource source({{1000, kSampleRate * 60}});
    auto output = makeSystemAudioOutput();
    std::vector<OutputCondition> told;
    output->setConditionHandler([&](OutputCondition condition) { told.push_back(condition); });
    ASSERT_TRUE(output->start(source));
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    ASSERT_TRUE(spinUntil([&] { return output->playedBytes() >= kAudioBytesPerSecond; }, 10s));

    server.kill();
    std::int64_t last = output->playedBytes();
    const auto monotonic = [&] {
        const auto now = output->playedBytes();
        EXPECT_GE(now, last) << "the position went back";
        last = now;
    };
    // The clock keeps the time while there is no server.
    const auto atKill = output->playedBytes();
    spinUntil([&] { monotonic(); return false; }, 700ms);
    EXPECT_GT(output->playedBytes(), atKill + kAudioBytesPerSecond / 4);
    // What the server held unheard was asked of the source again: seconds of it, no more
    // than the stream and its sink hold.
    EXPECT_GT(source.rewoundBytes(), kAudioBytesPerSecond / 2);
    EXPECT_LE(source.rewoundBytes(), PulseAudioOutput::kTargetBytes + 2 * kAudioBytesPerSecond);

    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const auto restarted = std::chrono::steady_clock::now();
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();
    EXPECT_TRUE(spinUntil([&] { monotonic(); return hearing(recorder, 1000); }, 3s)) << "no sound after the restart";
    const auto heardAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - restarted);
    std::cout << "sound again " << heardAfter.count() << " ms after the server came back\n";
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    // The window is told of the silence and of the server's return, once each.
    EXPECT_EQ(told, (std::vector<OutputCondition>{OutputCondition::Silent, OutputCondition::ServerBack}));

    // And the position moves on with it.
    const auto before = output->playedBytes();
    spinUntil([&] { monotonic(); return false; }, 500ms);
    EXPECT_GT(output->playedBytes(), before + kAudioBytesPerSecond / 4);
    output->stop();
}

TEST(PulseAudioSystemOutput, TakesUpAServerThatComesAfterThePlayBegan)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    PulseServer server;  // named, not yet started

    ToneSource source({{1500, kSampleRate * 60}});
    auto output = makeSystemAudioOutput();
    ASSERT_TRUE(output->start(source));
    EXPECT_TRUE(spinUntil([&] { return static_cast<SystemAudioOutput &>(*output).isSilent(); }, 10s));
    // With the wait for silence before it, this gives the clock at least 1.2 s, so a position past
    // one second is due.
    spinFor(1200ms);
    const auto onTheClock = output->playedBytes();
    EXPECT_GT(onTheClock, kAudioBytesPerSecond);

    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    const auto started = std::chrono::steady_clock::now();
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();
    EXPECT_TRUE(spinUntil([&] { return hearing(recorder, 1500); }, 3s)) << "the new server was not taken up";
    const auto heardAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::cout << "sound " << heardAfter.count() << " ms after the server appeared\n";
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    // The move from the clock to the server must not lose ground: the play goes on from where it
    // was instead of starting over.
    EXPECT_GE(output->playedBytes(), onTheClock);
    output->stop();
}

namespace {

// A play whose every frame carries its own number, left (n & 0x3fff) + 1 and right (n >> 14) + 1,
// so that what the sink played tells exactly which frames were heard, and the sink's silence
// (0, 0) stands apart. Pulled on the output's thread; wound back on the test's while no output
// pulls.
class FrameCountSource : public PcmSource {
public:
    explicit FrameCountSource(std::int64_t frames) : m_total(frames * kBytesPerFrame) {}

    std::size_t pull(std::span<std::byte> out) override
    {
        const std::int64_t from = m_position.load();
        const std::int64_t end = std::min<std::int64_t>(m_total, from + std::int64_t(out.size()));
        for (std::int64_t at = from; at < end; ++at) {
            const std::int64_t frame = at / kBytesPerFrame;
            const auto left = std::uint16_t((frame & 0x3fff) + 1);
            const auto right = std::uint16_t((frame >> 14) + 1);
            const std::uint16_t sample = (at % kBytesPerFrame) < 2 ? left : right;
            out[std::size_t(at - from)] = std::byte((at % 2 == 0 ? sample : sample >> 8) & 0xff);
        }
        m_position.store(end);
        return std::size_t(end - from);
    }
    bool exhausted() const override { return m_position.load() >= m_total; }
    bool rewind(std::int64_t bytes) override
    {
        const std::int64_t position = m_position.load();
        m_position.store(position - std::clamp<std::int64_t>(bytes, 0, position));
        return true;
    }

private:
    std::int64_t m_total;
    std::atomic<std::int64_t> m_position{0};
};

// The numbers of the frames in a recording, in the order heard; silence and anything that is
// not one of FrameCountSource's frames left out.
std::vector<std::int64_t> numberedFrames(const QByteArray &raw)
{
    std::vector<std::int64_t> frames;
    for (qsizetype at = 0; at + kBytesPerFrame <= raw.size(); at += kBytesPerFrame) {
        std::int16_t left = 0;
        std::int16_t right = 0;
        std::memcpy(&left, raw.constData() + at, 2);
        std::memcpy(&right, raw.constData() + at + 2, 2);
        if (left >= 1 && left <= 0x4000 && right >= 1)
            frames.push_back((std::int64_t(right - 1) << 14) | (left - 1));
    }
    return frames;
}

// Every place in `frames` where the play did not go on at the next frame: how many frames were
// skipped there (less than 0 for frames heard twice).
std::vector<std::int64_t> jumps(const std::vector<std::int64_t> &frames)
{
    std::vector<std::int64_t> found;
    for (std::size_t i = 1; i < frames.size(); ++i)
        if (frames[i] != frames[i - 1] + 1)
            found.push_back(frames[i] - frames[i - 1] - 1);
    return found;
}

bool hearingFrames(const MonitorRecorder &recorder)
{
    return numberedFrames(recorder.tail(kAudioBytesPerSecond / 10)).size() > kSampleRate / 20;
}

enum class ServerGoes { Killed, Terminated, ReplacedByAnother };

struct PausedRestartCase {
    const char *name;
    ServerGoes goes;
};

void PrintTo(const PausedRestartCase &row, std::ostream *out)
{
    *out << row.name;
}

class PulseAudioPausedRestart : public ::testing::TestWithParam<PausedRestartCase> {};

}  // namespace

// A pause outlives the sound server: killed, ended or replaced by another while paused, the play
// resumes at the frame it was paused on, no further from it than a pause without a restart.
// RONDALIN_PAUSED_RESTARTS sets how many restarts each case makes (3 unless set).
TEST_P(PulseAudioPausedRestart, ResumesAtTheFrameOfThePause)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    const int asked = std::clamp(qEnvironmentVariableIntValue("RONDALIN_PAUSED_RESTARTS"), 0, 100);
    const int restarts = asked > 0 ? asked : 3;
    // Each server names itself in PULSE_SERVER while it lives and gives back the name before
    // it: they go in the reverse order.
    struct Servers {
        std::vector<std::unique_ptr<PulseServer>> all;
        ~Servers()
        {
            while (!all.empty())
                all.pop_back();
        }
    } kept;
    auto &servers = kept.all;
    servers.push_back(std::make_unique<PulseServer>());
    ASSERT_TRUE(servers.back()->start()) << servers.back()->errorText().toStdString();

    FrameCountSource source(std::int64_t{kSampleRate} * 3600);
    auto output = makeSystemAudioOutput();
    auto &system = static_cast<SystemAudioOutput &>(*output);
    auto recorder = std::make_unique<MonitorRecorder>();
    ASSERT_TRUE(recorder->start()) << recorder->errorText().toStdString();
    ASSERT_TRUE(output->start(source));
    const auto playAWhile = [&] {
        const auto from = output->playedBytes();
        return spinUntil([&] { return hearingFrames(*recorder) && output->playedBytes() >= from + kAudioBytesPerSecond / 3; },
                         10s);
    };
    ASSERT_TRUE(playAWhile()) << "nothing heard";

    // A pause on a server that stays: what it costs is the measure.
    output->pause();
    spinFor(200ms);
    output->resume();
    ASSERT_TRUE(playAWhile()) << "nothing heard after a pause";
    std::vector<std::int64_t> heard = numberedFrames(recorder->tail(std::int64_t{1} << 40));
    const std::vector<std::int64_t> plain = jumps(heard);
    ASSERT_LE(plain.size(), 1u) << "a plain pause should show as one jump at most";
    const std::int64_t plainLoss = plain.empty() ? 0 : plain.front();

    for (int i = 0; i < restarts; ++i) {
        output->pause();
        const auto atPause = output->playedBytes();
        spinFor(100ms);
        heard = numberedFrames(recorder->finish());
        recorder.reset();
        const std::int64_t lastBefore = heard.empty() ? -1 : heard.back();
        switch (GetParam().goes) {
        case ServerGoes::Killed:
            servers.back()->kill();
            break;
        case ServerGoes::Terminated:
            servers.back()->terminate();
            break;
        case ServerGoes::ReplacedByAnother:
            servers.back()->kill();
            servers.push_back(std::make_unique<PulseServer>());  // at a socket of its own
            break;
        }
        ASSERT_TRUE(spinUntil([&] { return system.isSilent(); }, 10s)) << "the server's end was not noticed";
        spinFor(300ms);
        EXPECT_EQ(output->playedBytes(), atPause) << "the position moved while paused";
        ASSERT_TRUE(servers.back()->start()) << servers.back()->errorText().toStdString();
        recorder = std::make_unique<MonitorRecorder>();
        ASSERT_TRUE(recorder->start()) << recorder->errorText().toStdString();

        output->resume();
        ASSERT_TRUE(playAWhile()) << "nothing heard after restart " << i;
        EXPECT_FALSE(system.isSilent());
        const std::vector<std::int64_t> after = numberedFrames(recorder->tail(std::int64_t{1} << 40));
        ASSERT_FALSE(after.empty());
        const std::int64_t loss = after.front() - lastBefore - 1;
        std::cout << GetParam().name << " restart " << i << ": " << loss << " frames skipped (a plain pause "
                  << plainLoss << ")\n";
        EXPECT_LE(loss, std::max<std::int64_t>(plainLoss, 0) + kSampleRate / 200) << "restart " << i;
        EXPECT_GE(loss, -kSampleRate / 50) << "restart " << i << " played again what was heard";
        EXPECT_TRUE(jumps(after).empty()) << "the play skipped after restart " << i;
    }
    output->stop();
}

INSTANTIATE_TEST_SUITE_P(PulseAudio, PulseAudioPausedRestart,
                         ::testing::Values(PausedRestartCase{"killed", ServerGoes::Killed},
                                           PausedRestartCase{"terminated", ServerGoes::Terminated},
                                           PausedRestartCase{"replaced", ServerGoes::ReplacedByAnother}),
                         [](const auto &info) { return std::string(info.param.name); });
