// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "device/audio/audio_output.h"
#include "device/audio/clock_output.h"
#include "support/event_wait.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace rondalin::testing;
using namespace std::chrono_literals;

namespace {


using Clock = std::chrono::steady_clock;

// Multiplies before dividing, so parts of a second survive the integer division: 250 ms is 250,000
// microseconds and gives a quarter of kAudioBytesPerSecond.
std::int64_t bytesFor(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count() * kAudioBytesPerSecond / 1'000'000;
}

ToneSource longSource()
{
    // 44100 * 600 frames is ten minutes of sound, so the tests that use it finish long before the
    // source does.
    return ToneSource({{1000, 44100 * 600}});
}

}  // namespace

TEST(ClockOutput, AdvancesInRealTime)
{
    auto source = longSource();
    ClockOutput output;
    const auto began = Clock::now();
    ASSERT_TRUE(output.start(source));
    spinFor(1s);
    const auto played = output.playedBytes();
    const auto elapsed = Clock::now() - began;

    // It can never run ahead of the wall clock; how far behind it lags depends on the machine.
    EXPECT_LE(played, bytesFor(elapsed));
    EXPECT_GE(played, kAudioBytesPerSecond / 2);
    EXPECT_EQ(played, source.pulledBytes());
    EXPECT_EQ(played % 4, 0);
}

TEST(ClockOutput, PauseHaltsTheClock)
{
    auto source = longSource();
    ClockOutput output;
    const auto began = Clock::now();
    ASSERT_TRUE(output.start(source));
    spinFor(300ms);
    output.pause();
    const auto pausedAt = Clock::now();
    const auto atPause = output.playedBytes();
    EXPECT_GT(atPause, 0);

    spinFor(500ms);
    EXPECT_EQ(output.playedBytes(), atPause);
    EXPECT_EQ(source.pulledBytes(), atPause);

    const auto resumedAt = Clock::now();
    output.resume();
    spinFor(400ms);
    const auto played = output.playedBytes();
    // pausedAt is read after pause() returns and resumedAt before resume() is called, so the
    // running time can only come out too long, never too short. It is about 300 + 400 = 700 ms;
    // the 500 ms pause is left out.
    const auto running = (pausedAt - began) + (Clock::now() - resumedAt);
    EXPECT_GT(played, atPause);
    // The time spent paused is not made up afterwards.
    EXPECT_LE(played, bytesFor(running));
}

TEST(ClockOutput, AnExhaustedSourceEndsWithEverythingPulled)
{
    ToneSource source({{1000, 22050}});
    ClockOutput output;
    const auto began = Clock::now();
    ASSERT_TRUE(output.start(source));
    ASSERT_TRUE(spinUntil([&] { return output.playedBytes() == source.totalBytes(); }, 10s));
    EXPECT_TRUE(source.exhausted());
    // 22050 frames last half a second at 44100 a second, so an earlier end would mean the clock
    // ran fast.
    EXPECT_GE(Clock::now() - began, 500ms);

    // Nothing more is asked of a finished source: the clock has stopped.
    const int pulls = source.pullCount();
    spinFor(3 * std::chrono::milliseconds(ClockOutput::kTickMs));
    EXPECT_EQ(source.pullCount(), pulls);
    EXPECT_EQ(output.playedBytes(), source.totalBytes());
}

TEST(ClockOutput, ADrySpellIsNotMadeUpAfterwards)
{
    auto source = longSource();
    source.stallAt(44100 / 5, 1s);
    ClockOutput output;
    ASSERT_TRUE(output.start(source));
    ASSERT_TRUE(spinUntil([&] { return source.stallEnded().has_value(); }, 10s));
    spinFor(300ms);
    const auto played = output.playedBytes();
    const auto sinceStall = Clock::now() - *source.stallEnded();

    // Like a device that ran dry: it carries on at the normal pace, with a tick's slack.
    EXPECT_GT(played, 44100 / 5 * 4);
    // The stall begins after 8820 frames, which is 35280 bytes. A clock that caught up would be
    // about a second ahead, well past the 300 ms of slack.
    EXPECT_LE(played, 44100 / 5 * 4 + bytesFor(sinceStall) + bytesFor(300ms));
}

TEST(ClockOutput, StopEndsPulling)
{
    auto source = longSource();
    ClockOutput output;
    ASSERT_TRUE(output.start(source));
    spinFor(300ms);
    output.stop();
    const auto pulled = source.pulledBytes();
    spinFor(300ms);
    EXPECT_EQ(source.pulledBytes(), pulled);
    EXPECT_EQ(output.playedBytes(), pulled);
}
