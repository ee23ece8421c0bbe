#include <gtest/gtest.h>

#include "device/audio/audio_output.h"
#include "device/audio/heard_ceiling.h"

using namespace rondalin;

namespace {

constexpr std::int64_t kMs = 1'000'000;  // nanoseconds

}  // namespace

TEST(HeardCeiling, NoMoreThanHandedOverNorThanTheTimePlayed)
{
    const HeardCeiling ceiling;
    EXPECT_EQ(ceiling.at(10 * kAudioBytesPerSecond, 1000 * kMs), kAudioBytesPerSecond);
    EXPECT_EQ(ceiling.at(1000, 1000 * kMs), 1000);
    EXPECT_EQ(ceiling.at(kAudioBytesPerSecond, 0), 0);
    // Whole frames only.
    EXPECT_EQ(ceiling.at(kAudioBytesPerSecond, 1 * kMs) % 4, 0);
}

TEST(HeardCeiling, ARefillAfterADrySpellIsHeardAtThePaceOfPlay)
{
    HeardCeiling ceiling;
    // 1.5 s handed over by 0.5 s, then nothing until 3 s: the refill comes all at once.
    ceiling.observe(0, 20 * kMs);
    ceiling.observe(kAudioBytesPerSecond * 3 / 2, 500 * kMs);
    ceiling.observe(kAudioBytesPerSecond * 3 / 2, 3000 * kMs);
    EXPECT_EQ(ceiling.at(kAudioBytesPerSecond * 5 / 2, 3000 * kMs), kAudioBytesPerSecond * 3 / 2);
    EXPECT_EQ(ceiling.at(kAudioBytesPerSecond * 5 / 2, 3100 * kMs), kAudioBytesPerSecond * 3 / 2 + kAudioBytesPerSecond / 10);
    EXPECT_EQ(ceiling.at(kAudioBytesPerSecond * 5 / 2, 9000 * kMs), kAudioBytesPerSecond * 5 / 2);
}

TEST(HeardCeiling, AHandOutAheadOfTimeDoesNotLowerIt)
{
    HeardCeiling ceiling;
    ceiling.observe(0, 20 * kMs);
    // A full buffer handed over: more than there was time to hear, so the time bound stands.
    ceiling.observe(kAudioBytesPerSecond, 500 * kMs);
    EXPECT_EQ(ceiling.at(2 * kAudioBytesPerSecond, 1020 * kMs), kAudioBytesPerSecond);
}
