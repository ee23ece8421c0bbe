// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/audio/pulse_audio_output.h"
#include "device/audio/system_audio_output.h"
#include "support/event_wait.h"
#include "support/pulse_server.h"
#include "support/server_streams.h"
#include "support/sound_server.h"
#include "support/tone_source.h"

using namespace rondalin;
using namespace rondalin::testing;
using namespace std::chrono_literals;

// What the sound server holds of ours, asked of the server itself: a play's stream must be
// let go whatever state it is in when the play ends, or it stays on the server for as long as
// the player runs, and after a few hundred the server refuses every program's streams.

namespace {

const ServerStreams::Wait kSpin = [](std::chrono::milliseconds d) { spinFor(d); };

// Sources for plays started one over the other; each is kept until the test ends, since an
// output may still be pulling from the last one.
class Sources {
public:
    ToneSource &make(std::int64_t frames)
    {
        m_sources.push_back(std::make_unique<ToneSource>(std::vector<ToneSpan>{{1000, frames}}));
        return *m_sources.back();
    }

private:
    std::vector<std::unique_ptr<ToneSource>> m_sources;
};

// The states a play can be in when the next start or a stop ends it.
enum class EndIn { Creating, Ready, Draining, Paused, AnyMoment };

}  // namespace

TEST(PulseAudioStreams, OneWhilePlayingNoneAfterStopWhateverStateAPlayEndsIn)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    ServerStreams server;
    ASSERT_TRUE(server.connected());
    ASSERT_EQ(server.countOf(ourPid()), 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n)(random); };

    auto output = PulseAudioOutput::connect();
    ASSERT_NE(output, nullptr);
    Sources sources;
    // The first plays start before the server has answered the connection.
    int counts[5] = {};
    for (int round = 0; round < 300; ++round) {
        const auto endIn = EndIn(upTo(4));
        ++counts[int(endIn)];
        switch (endIn) {
        case EndIn::Creating:
            ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
            break;
        case EndIn::Ready: {
            auto &source = sources.make(kSampleRate * 10);
            ASSERT_TRUE(output->start(source));
            ASSERT_TRUE(spinUntil([&] { return output->playedBytes() > 0; }, 10s, 1ms));
            break;
        }
        case EndIn::Draining: {
            auto &source = sources.make(kSampleRate / 20);
            ASSERT_TRUE(output->start(source));
            ASSERT_TRUE(spinUntil([&] { return source.exhausted(); }, 10s, 1ms));
            spinFor(std::chrono::milliseconds(upTo(20)));
            break;
        }
        case EndIn::Paused:
            ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
            spinFor(std::chrono::milliseconds(upTo(20)));
            output->pause();
            if (upTo(1))
                spinFor(std::chrono::milliseconds(upTo(20)));
            break;
        case EndIn::AnyMoment:
            ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
            spinFor(std::chrono::milliseconds(upTo(15)));
            break;
        }
        // Ended by a stop now and then, else by the next round's start.
        if (upTo(3) == 0)
            output->stop();
    }
    std::cout << "plays ended while being created " << counts[0] << ", ready " << counts[1] << ", draining "
              << counts[2] << ", paused " << counts[3] << ", at any moment " << counts[4] << "\n";

    ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
    ASSERT_TRUE(spinUntil([&] { return output->playedBytes() > 0; }, 10s));
    EXPECT_EQ(server.settleAt(ourPid(), 1, kSpin), 1) << "streams of ours on the server while one plays";
    output->stop();
    EXPECT_EQ(server.settleAt(ourPid(), 0, kSpin), 0) << "streams of ours on the server after stop";

    // And a stream being created when the output goes is let go too.
    ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
    output.reset();
    EXPECT_EQ(server.settleAt(ourPid(), 0, kSpin), 0) << "streams of ours on the server once the output is gone";
}

TEST(PulseAudioStreams, AStreamTheServerEndedIsLetGo)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    ServerStreams server;
    ASSERT_TRUE(server.connected());
    Sources sources;

    // The output itself: a failed stream counts as a failed output, which plays no more.
    {
        auto output = PulseAudioOutput::connect();
        ASSERT_NE(output, nullptr);
        bool failed = false;
        output->setFailedHandler([&] { failed = true; });
        ASSERT_TRUE(output->start(sources.make(kSampleRate * 10)));
        ASSERT_TRUE(spinUntil([&] { return output->playedBytes() > 0; }, 10s));
        ASSERT_EQ(server.killAllOf(ourPid()), 1);
        ASSERT_TRUE(spinUntil([&] { return failed; }, 10s));
        EXPECT_FALSE(output->start(sources.make(kSampleRate * 10)));
        output->stop();
        EXPECT_EQ(server.settleAt(ourPid(), 0, kSpin), 0);
    }

    // The system's output goes on with a new connection and a new stream, one at a time.
    SystemAudioOutput output;
    ASSERT_TRUE(output.start(sources.make(kSampleRate * 60)));
    ASSERT_TRUE(spinUntil([&] { return output.playedBytes() > 0; }, 10s));
    ASSERT_EQ(server.settleAt(ourPid(), 1, kSpin), 1);
    for (int kill = 0; kill < 3; ++kill) {
        ASSERT_EQ(server.killAllOf(ourPid()), 1);
        EXPECT_EQ(server.settleAt(ourPid(), 1, kSpin), 1) << "after the server ended our stream " << kill + 1 << " times";
        EXPECT_FALSE(output.isSilent());
    }
    output.stop();
    EXPECT_EQ(server.settleAt(ourPid(), 0, kSpin), 0);
}

// A server that takes connections but answers nothing (a stopped process) holds nothing up:
// start() comes back at once, and the output goes on taking stops and starts meanwhile. The
// play then goes on silently, and the server is taken up once it answers again.
TEST(PulseAudioSystemOutput, AServerThatNeverAnswersHoldsNothingUp)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    ASSERT_TRUE(server.freeze());
    Sources sources;

    SystemAudioOutput output;
    auto *first = &sources.make(kSampleRate * 60);
    ASSERT_TRUE(output.start(*first));
    // Waiting for the server's answer: nothing heard, nothing pulled.
    EXPECT_FALSE(output.isSilent());
    EXPECT_EQ(output.playedBytes(), 0);
    output.pause();
    output.resume();
    output.stop();
    auto &second = sources.make(kSampleRate * 60);
    ASSERT_TRUE(output.start(second));
    EXPECT_EQ(first->pulledBytes(), 0);
    EXPECT_EQ(output.playedBytes(), 0);

    // The server never answers: the play goes on on the clock, from its start.
    ASSERT_TRUE(spinUntil([&] { return output.isSilent(); }, 20s)) << "the play never left the silent server";
    ASSERT_TRUE(spinUntil([&] { return output.playedBytes() >= kAudioBytesPerSecond / 2; }, 10s));
    EXPECT_EQ(output.playedBytes(), second.pulledBytes());

    ASSERT_TRUE(server.thaw());
    EXPECT_TRUE(spinUntil([&] { return !output.isSilent(); }, 20s)) << "the server was not taken up once it answered";
    ServerStreams streams;
    ASSERT_TRUE(streams.connected());
    EXPECT_EQ(streams.settleAt(ourPid(), 1, kSpin), 1);

    // Hung again with the connection made: every stream asked for waits for the server, and
    // each is let go once it answers.
    ASSERT_TRUE(server.freeze());
    for (int press = 0; press < 20; ++press) {
        ASSERT_TRUE(output.start(sources.make(kSampleRate * 60)));
        spinFor(std::chrono::milliseconds(press % 3));
    }
    ASSERT_TRUE(server.thaw());
    EXPECT_EQ(streams.settleAt(ourPid(), 1, kSpin), 1);
    EXPECT_TRUE(spinUntil([&] { return output.playedBytes() > 0; }, 10s));
    output.stop();
    EXPECT_EQ(streams.settleAt(ourPid(), 0, kSpin), 0);
}
