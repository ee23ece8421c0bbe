#include <gtest/gtest.h>

#include <chrono>

#include "device/audio/audio_output.h"
#include "device/audio/pulse_audio_output.h"
#include "device/audio/system_audio_output.h"
#include "support/event_wait.h"
#include "support/goertzel.h"
#include "support/monitor_recorder.h"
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
    EXPECT_EQ(PulseAudioOutput::connect(), nullptr);

    ToneSource source({{1000, kSampleRate * 60}});
    const auto began = std::chrono::steady_clock::now();
    auto output = makeSystemAudioOutput();
    ASSERT_TRUE(output->start(source));
    EXPECT_TRUE(static_cast<SystemAudioOutput &>(*output).isSilent());
    spinFor(1s);
    const auto played = output->playedBytes();
    const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began).count();
    EXPECT_GE(played, kAudioBytesPerSecond / 2);
    EXPECT_LE(played, elapsedUs * kAudioBytesPerSecond / 1'000'000);

    output->pause();
    const auto atPause = output->playedBytes();
    spinFor(300ms);
    EXPECT_EQ(output->playedBytes(), atPause);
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
