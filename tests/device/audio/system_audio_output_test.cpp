// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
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
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start()) << recorder.errorText().toStdString();

    ToneSource source({{1500, kSampleRate / 2}});
    auto output = makeSystemAudioOutput();
    ASSERT_TRUE(output->start(source));
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    ASSERT_TRUE(spinUntil([&] { return output->playedBytes() == source.totalBytes(); }, 10s));
    spinFor(200ms);

    const QByteArray raw = recorder.finish();
    const auto mono = monoFrames(std::as_bytes(std::span(raw.constData(), std::size_t(raw.size()))));
    const double candidates[] = {1000, 1500};
    std::int64_t heard = 0;
    for (const auto &s : toneSegments(mono, candidates)) {
        EXPECT_NE(s.frequency, 1000);
        if (s.frequency == 1500)
            heard += s.endFrame - s.firstFrame;
    }
    EXPECT_NEAR(double(heard), kSampleRate / 2, 2 * 441);
}

namespace {

// True once the last 100 ms recorded hold `frequency` clearly: the tone is being heard.
bool hearing(const MonitorRecorder &recorder, double frequency)
{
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
    EXPECT_GE(output->playedBytes(), onTheClock);
    output->stop();
}
