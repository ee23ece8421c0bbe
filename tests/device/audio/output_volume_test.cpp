// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <pulse/volume.h>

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

// The output's volume is its stream's on the sound server, asked of the server itself through
// its introspection: what the player sets is what the server reports, a change made there
// (a desktop's mixer) comes back to the player, and a new play's stream keeps it.

namespace {

constexpr std::int64_t kLongPlay = kSampleRate * 60;

// The volume of our one stream on the server, once there is exactly one.
std::optional<std::uint32_t> ourStreamVolume(ServerStreams &server)
{
    const auto volumes = server.volumesOf(ourPid());
    if (!volumes || volumes->size() != 1)
        return std::nullopt;
    return volumes->front();
}

// Waits for our one stream to stand at `volume` on the server.
bool serverHolds(ServerStreams &server, std::uint32_t volume)
{
    return spinUntil([&] { return ourStreamVolume(server) == volume; }, 10s, 20ms);
}

// The volumes the output told of, in order.
struct VolumeReports {
    std::vector<double> told;
    void listen(AudioOutput &output)
    {
        output.setVolumeHandler([this](double volume) { told.push_back(volume); });
    }
};

}  // namespace

TEST(PulseAudioVolume, WhatIsSetIsWhatTheServerReportsOnItsOwnScaleClampedToOne)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    ServerStreams server;
    ASSERT_TRUE(server.connected());
    auto output = PulseAudioOutput::connect();
    ASSERT_NE(output, nullptr);
    VolumeReports reports;
    reports.listen(*output);
    ToneSource source({{1000, kLongPlay}});
    ASSERT_TRUE(output->start(source));
    // Until the player sets one, the stream keeps what the server gave it, and the output
    // learns it from the server.
    ASSERT_TRUE(serverHolds(server, PA_VOLUME_NORM));
    ASSERT_TRUE(spinUntil([&] { return !reports.told.empty(); }, 5s));
    EXPECT_DOUBLE_EQ(reports.told.back(), 1.0);
    reports.told.clear();

    // On the server's own scale: a half is what its mixer shows as 50 %.
    const struct {
        double set;
        std::uint32_t server;
    } cases[] = {
        {0.5, PA_VOLUME_NORM / 2},
        {0.0, PA_VOLUME_MUTED},
        {-0.3, PA_VOLUME_MUTED},
        {1.7, PA_VOLUME_NORM},
        {0.25, PA_VOLUME_NORM / 4},
        {0.3, 19661},  // rounded to the nearest step
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        output->setVolume(c.set);
        EXPECT_TRUE(serverHolds(server, c.server)) << "the server holds " << ourStreamVolume(server).value_or(0);
    }
    // The server's answers to what the output set are not told back as changes.
    spinFor(300ms);
    EXPECT_TRUE(reports.told.empty()) << reports.told.size() << " reports, the first " << reports.told.front();

    // Every play has a stream of its own, made at the volume the last one had.
    output->stop();
    ASSERT_TRUE(spinUntil([&] { return server.countOf(ourPid()) == 0; }, 10s, 20ms));
    ToneSource next({{1500, kLongPlay}});
    ASSERT_TRUE(output->start(next));
    ASSERT_TRUE(spinUntil([&] { return ourStreamVolume(server).has_value(); }, 10s, 5ms));
    EXPECT_EQ(ourStreamVolume(server), 19661u) << "the new stream began at another volume";
    output->stop();
}

TEST(PulseAudioVolume, AChangeMadeInTheMixerIsToldAndKeptForTheNextPlay)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    ServerStreams server;
    ASSERT_TRUE(server.connected());
    auto output = makeSystemAudioOutput();
    VolumeReports reports;
    reports.listen(*output);
    output->setVolume(0.5);
    ToneSource source({{1000, kLongPlay}});
    ASSERT_TRUE(output->start(source));
    ASSERT_TRUE(serverHolds(server, PA_VOLUME_NORM / 2));

    const std::uint32_t mixer = PA_VOLUME_NORM / 4;  // pactl's 25%
    ASSERT_EQ(server.setVolumeOfAll(ourPid(), mixer), 1);
    ASSERT_TRUE(spinUntil([&] { return !reports.told.empty(); }, 5s)) << "the mixer's change was not told";
    EXPECT_DOUBLE_EQ(reports.told.back(), 0.25);
    EXPECT_EQ(reports.told.size(), 1u);

    output->stop();
    ToneSource next({{1500, kLongPlay}});
    ASSERT_TRUE(output->start(next));
    ASSERT_TRUE(spinUntil([&] { return ourStreamVolume(server).has_value(); }, 10s, 5ms));
    EXPECT_EQ(ourStreamVolume(server), mixer);
    output->stop();
}

// Set while the silent clock plays in place of a server: the server taken up gets it.
TEST(PulseAudioVolume, TheClockKeepsTheVolumeForTheServerThatComes)
{
    if (!privateSoundServerRunning())
        GTEST_SKIP() << "needs the private PulseAudio server of tests/support/with-pulse";
    PulseServer pulse;  // named, not yet started
    auto output = makeSystemAudioOutput();
    ToneSource source({{1000, kLongPlay}});
    ASSERT_TRUE(output->start(source));
    ASSERT_TRUE(spinUntil([&] { return static_cast<SystemAudioOutput &>(*output).isSilent(); }, 10s));
    output->setVolume(0.3);

    ASSERT_TRUE(pulse.start()) << pulse.errorText().toStdString();
    ServerStreams server;
    ASSERT_TRUE(server.connected());
    EXPECT_TRUE(serverHolds(server, 19661)) << "the server holds "
                                                                    << ourStreamVolume(server).value_or(0);
    EXPECT_FALSE(static_cast<SystemAudioOutput &>(*output).isSilent());
    output->stop();
}
