// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "device/fidelity/c2_concealment.h"
#include "device/fidelity/de_emphasis.h"
#include "device/fidelity/read_stitcher.h"

namespace rondalin {
namespace {

constexpr double kRate = 44100.0;

std::vector<std::byte> stereoTone(double frequency, std::size_t frames, double amplitude = 12000.0)
{
    std::vector<std::byte> pcm(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / kRate)));
        std::memcpy(pcm.data() + i * 4, &value, 2);
        std::memcpy(pcm.data() + i * 4 + 2, &value, 2);
    }
    return pcm;
}

std::int16_t sample(const std::vector<std::byte> &pcm, std::size_t frame, int channel)
{
    std::int16_t value = 0;
    std::memcpy(&value, pcm.data() + frame * 4 + static_cast<std::size_t>(channel) * 2, 2);
    return value;
}

double rms(const std::vector<std::byte> &pcm, std::size_t from, int channel = 0)
{
    double sum = 0;
    const std::size_t frames = pcm.size() / 4;
    for (std::size_t i = from; i < frames; ++i)
        sum += std::pow(sample(pcm, i, channel), 2);
    return std::sqrt(sum / static_cast<double>(frames - from));
}

double idealDeEmphasisDb(double frequency)
{
    const double w = 2 * std::numbers::pi * frequency;
    return 20 * std::log10(std::abs(std::complex<double>(1, w * 15e-6)) / std::abs(std::complex<double>(1, w * 50e-6)));
}

TEST(DeEmphasis, TonesComeOutAtTheIdealCurvesLevel)
{
    for (const double frequency : {100.0, 1000.0, 5000.0, 10000.0, 16000.0}) {
        SCOPED_TRACE(frequency);
        const std::vector<std::byte> tone = stereoTone(frequency, 44100);
        std::vector<std::byte> filtered = tone;
        DeEmphasisFilter filter;
        filter.process(filtered);
        const double db = 20 * std::log10(rms(filtered, 1000) / rms(tone, 1000));
        EXPECT_NEAR(db, idealDeEmphasisDb(frequency), 0.3);
        EXPECT_NEAR(rms(filtered, 1000, 1), rms(filtered, 1000, 0), 1e-9) << "both channels alike";
    }
    EXPECT_NEAR(idealDeEmphasisDb(16000), -9.04, 0.01) << "the curve itself";
}

TEST(DeEmphasis, APieceAtATimeIsTheWholeAtOnceAndResetForgets)
{
    const std::vector<std::byte> tone = stereoTone(7000, 5000);
    std::vector<std::byte> whole = tone;
    DeEmphasisFilter once;
    once.process(whole);

    std::vector<std::byte> pieces = tone;
    DeEmphasisFilter piecewise;
    for (std::size_t at = 0; at < pieces.size(); at += 4 * 588)
        piecewise.process(std::span(pieces).subspan(at, std::min<std::size_t>(4 * 588, pieces.size() - at)));
    EXPECT_EQ(pieces, whole);

    // After a reset the filter starts as new, whatever it had seen.
    std::vector<std::byte> again(tone.begin() + 4000, tone.end());
    std::vector<std::byte> fresh = again;
    piecewise.reset();
    piecewise.process(again);
    DeEmphasisFilter other;
    other.process(fresh);
    EXPECT_EQ(again, fresh);
}

// A stream of frames that never repeats, as music does not.
std::vector<std::uint32_t> noiseStream(std::size_t frames, std::uint32_t seed = 7)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> stream(frames);
    for (auto &frame : stream)
        frame = static_cast<std::uint32_t>(random());
    return stream;
}

struct SlipCase {
    const char *name;
    int lead;  // frames of the read asked for before the tail's end
    int slip;
};

class ReadStitcherSlips : public ::testing::TestWithParam<SlipCase> {};

// A read asked for from `lead` frames before the end of what was stitched, landing `slip`
// frames away, is found there and goes on from exactly the next frame.
TEST_P(ReadStitcherSlips, EveryLandingIsFoundAndStitchedWithoutALostOrDoubledFrame)
{
    const auto [name, lead, slip] = GetParam();
    constexpr std::size_t kEnd = 30000;  // where the stitched stream ends so far
    constexpr int kWanted = 38 * 588;
    const std::vector<std::uint32_t> stream = noiseStream(kEnd + kWanted + 2000);
    const std::span<const std::uint32_t> tail(stream.data() + kEnd - 2 * 588, 2 * 588);
    const int length = lead + kWanted + 588;
    const auto start = static_cast<std::size_t>(static_cast<int>(kEnd) - lead + slip);
    const std::span<const std::uint32_t> read(stream.data() + start, static_cast<std::size_t>(length));
    const auto found = findReadSlip(tail, read, lead, 588);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, slip);
    std::vector<std::uint32_t> out(kWanted);
    EXPECT_EQ(takeFromSlippedRead(read, lead, *found, out), out.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), stream.begin() + kEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Landings, ReadStitcherSlips,
    ::testing::Values(SlipCase{"OnTheSpot", 1176, 0}, SlipCase{"OneEarly", 1176, -1}, SlipCase{"OneLate", 1176, 1},
                      SlipCase{"AFewEarly", 1176, -8}, SlipCase{"AFewLate", 1176, 8},
                      SlipCase{"HalfASectorEarly", 1176, -294}, SlipCase{"HalfASectorLate", 1176, 294},
                      SlipCase{"AlmostASectorEarly", 1176, -587}, SlipCase{"AlmostASectorLate", 1176, 587},
                      SlipCase{"ASectorEarly", 1176, -588}, SlipCase{"ASectorLate", 1176, 588},
                      // Near the start of the disc there is less to ask for before: only as
                      // late as the window leaves room for.
                      SlipCase{"ShortLeadEarly", 600, -588}, SlipCase{"ShortLeadLate", 600, 12}),
    [](const ::testing::TestParamInfo<SlipCase> &info) { return std::string(info.param.name); });

TEST(ReadStitcher, DamagedReadsStillMatchSilenceAndStrangersDoNot)
{
    const std::vector<std::uint32_t> stream = noiseStream(20000);
    const std::span<const std::uint32_t> tail(stream.data() + 8000 - 1176, 1176);
    // A read 40 frames late with one frame in fifty spoilt.
    std::vector<std::uint32_t> damaged(stream.begin() + 8000 - 1176 + 40, stream.begin() + 8000 + 6000);
    for (std::size_t i = 0; i < damaged.size(); i += 50)
        damaged[i] ^= 0x5555;
    EXPECT_EQ(findReadSlip(tail, damaged, 1176, 588), 40);

    // A read of something else entirely matches nowhere.
    const std::vector<std::uint32_t> stranger = noiseStream(8000, 99);
    EXPECT_FALSE(findReadSlip(tail, stranger, 1176, 588));

    // Silence matches everywhere: the read is taken as it came.
    const std::vector<std::uint32_t> silence(4000, 0);
    EXPECT_FALSE(findReadSlip(std::span(silence).first(1176), silence, 1176, 588));

    // A landing beyond the search is not made up.
    const std::vector<std::uint32_t> far(stream.begin() + 8000 - 1176 + 700, stream.begin() + 8000 + 6000);
    EXPECT_NE(findReadSlip(tail, far, 1176, 588), 700);

    // What the read does not reach is silence, not made up either.
    std::vector<std::uint32_t> out(100);
    EXPECT_EQ(takeFromSlippedRead(std::span(stream).first(1200), 1176, 50, out), 74u);
    EXPECT_EQ(out[73], stream[1199]);
    EXPECT_EQ(out[74], 0u);
}

// The errors of READ CD for `pcm`: the bytes of frames [first, first + length) of `channel`
// (0, 1, or 2 for both) flagged.
std::vector<std::uint8_t> flags(std::size_t frames, std::size_t first, std::size_t length, int channel)
{
    std::vector<std::uint8_t> errors(frames * 4 / 8);
    for (std::size_t f = first; f < first + length && f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            if (channel != 2 && c != channel)
                continue;
            for (std::size_t b = 0; b < 2; ++b) {
                const std::size_t byte = f * 4 + static_cast<std::size_t>(c) * 2 + b;
                errors[byte / 8] |= static_cast<std::uint8_t>(0x80 >> (byte % 8));
            }
        }
    }
    return errors;
}

struct BurstCase {
    const char *name;
    std::size_t first;
    std::size_t length;
    int channel;
    double worstError;  // of the concealed samples, against the tone, as a share of its amplitude
};

class ConcealmentBursts : public ::testing::TestWithParam<BurstCase> {};

TEST_P(ConcealmentBursts, FlaggedSamplesAreConcealedAndTheRestLeftExactlyAsRead)
{
    const auto [name, first, length, channel, worstError] = GetParam();
    constexpr std::size_t kFrames = 2352;
    constexpr double kAmplitude = 12000.0;
    const std::vector<std::byte> clean = stereoTone(1000, kFrames, kAmplitude);
    std::vector<std::byte> pcm = clean;
    const std::vector<std::uint8_t> errors = flags(kFrames, first, length, channel);
    std::mt19937 random(3);
    for (std::size_t byte = 0; byte < pcm.size(); ++byte) {
        if ((errors[byte / 8] >> (7 - byte % 8)) & 1)
            pcm[byte] = static_cast<std::byte>(random());  // noise where the drive flagged
    }
    const ConcealmentCount count = concealFlaggedSamples(pcm, errors);
    const std::size_t channels = channel == 2 ? 2 : 1;
    EXPECT_EQ(count.bridged + count.faded, length * channels);
    EXPECT_EQ(count.faded > 0, length > static_cast<std::size_t>(kLongestBridgedBurst));

    double worst = 0;
    for (std::size_t f = 0; f < kFrames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const bool concealed = f >= first && f < first + length && (channel == 2 || c == channel);
            if (!concealed) {
                ASSERT_EQ(sample(pcm, f, c), sample(clean, f, c)) << "frame " << f << " channel " << c;
                continue;
            }
            worst = std::max(worst, std::abs(sample(pcm, f, c) - sample(clean, f, c)) / kAmplitude);
            // Nothing concealed is louder than the music around it.
            EXPECT_LE(std::abs(sample(pcm, f, c)), kAmplitude + 1);
        }
    }
    EXPECT_LE(worst, worstError);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, ConcealmentBursts,
    ::testing::Values(BurstCase{"OneSample", 500, 1, 2, 0.001}, BurstCase{"TwoSamples", 500, 2, 2, 0.002},
                      BurstCase{"FiveSamples", 700, 5, 2, 0.01}, BurstCase{"TwelveSamples", 900, 12, 2, 0.05},
                      BurstCase{"LeftOnly", 900, 12, 0, 0.05}, BurstCase{"RightOnly", 900, 12, 1, 0.05},
                      BurstCase{"LongestBridged", 1000, 64, 2, 1.5},
                      // Faded: a long burst is silence between its fades, never noise.
                      BurstCase{"JustTooLong", 1000, 65, 2, 2.0}, BurstCase{"Long", 1000, 400, 2, 2.0},
                      // At the edge of what was read, the nearest good sample is held.
                      BurstCase{"AtTheStart", 0, 6, 2, 1.0}, BurstCase{"AtTheEnd", 2346, 6, 2, 1.0},
                      BurstCase{"Everything", 0, 2352, 2, 2.0}),
    [](const ::testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

TEST(Concealment, ALongBurstFadesToSilenceAndNothingFlaggedChangesNothing)
{
    constexpr std::size_t kFrames = 1000;
    const std::vector<std::byte> clean = stereoTone(440, kFrames);
    std::vector<std::byte> pcm = clean;
    std::vector<std::uint8_t> none(kFrames * 4 / 8, 0);
    EXPECT_EQ(concealFlaggedSamples(pcm, none).bridged, 0u);
    EXPECT_EQ(pcm, clean);

    const std::vector<std::uint8_t> errors = flags(kFrames, 300, 300, 2);
    for (std::size_t f = 300; f < 600; ++f)
        std::memset(pcm.data() + f * 4, 0x7F, 4);
    concealFlaggedSamples(pcm, errors);
    for (std::size_t f = 300 + kConcealmentFadeSamples; f < 600 - kConcealmentFadeSamples; ++f)
        ASSERT_EQ(sample(pcm, f, 0), 0) << f;
    // The fades move from the last good sample and towards the next one.
    EXPECT_LE(std::abs(sample(pcm, 300, 0)), std::abs(sample(clean, 299, 0)) + 1);
    EXPECT_LE(std::abs(sample(pcm, 599, 0)), std::abs(sample(clean, 600, 0)) + 1);
}

}  // namespace
}  // namespace rondalin
