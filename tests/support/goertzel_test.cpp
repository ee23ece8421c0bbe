// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "support/goertzel.h"

using namespace rondalin::testing;

namespace {

std::vector<float> sine(double frequency, int frames, double amplitude)
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[static_cast<std::size_t>(i)] = float(amplitude * std::sin(2 * std::numbers::pi * frequency * i / kToneSampleRate));
    return out;
}

}  // namespace

TEST(Goertzel, MeasuresTheAmplitudeOfItsOwnFrequencyOnly)
{
    // 4410 frames last 0.1 s, which holds 100 whole periods of 1000 Hz and 150 of 1500 Hz, so
    // almost nothing of one tone leaks into the measurement of the other.
    const auto tone = sine(1000, 4410, 0.5);
    EXPECT_NEAR(toneAmplitude(tone, 1000), 0.5, 0.02);
    EXPECT_LT(toneAmplitude(tone, 1500), 0.02);
    EXPECT_LT(toneAmplitude(std::vector<float>(4410, 0.0f), 1000), 1e-6);
}

TEST(Goertzel, CutsARecordingIntoTonesAndSilence)
{
    // Each part is a whole number of default 441-frame windows (10, 100, 50 and 20), so no window
    // mixes two parts.
    std::vector<float> mono(4410, 0.0f);
    for (const auto &part : {sine(1000, 44100, 0.4), sine(1500, 22050, 0.4)})
        mono.insert(mono.end(), part.begin(), part.end());
    mono.resize(mono.size() + 8820, 0.0f);

    const std::array<double, 2> candidates{1000, 1500};
    const auto segments = toneSegments(mono, candidates);
    ASSERT_EQ(segments.size(), 4u);
    const double expected[] = {0, 1000, 1500, 0};
    const std::int64_t starts[] = {0, 4410, 4410 + 44100, 4410 + 44100 + 22050};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        EXPECT_EQ(segments[i].frequency, expected[i]) << i;
        // One window of tolerance matches the precision that toneSegments promises.
        EXPECT_NEAR(double(segments[i].firstFrame), double(starts[i]), 441) << i;
    }
}

TEST(Goertzel, ReadsInterleavedStereo)
{
    // Left at +0.5 of full scale, right at -0.25: the mono mix is their mean.
    const std::array<std::byte, 4> frame{std::byte{0x00}, std::byte{0x40}, std::byte{0x00}, std::byte{0xe0}};
    // The samples are 16384 and -8192; their sum, 8192, divided by 65536 gives 0.125.
    const auto mono = monoFrames(frame);
    ASSERT_EQ(mono.size(), 1u);
    EXPECT_FLOAT_EQ(mono[0], 0.125f);
}
