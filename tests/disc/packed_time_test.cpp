// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "disc/packed_time.h"

using namespace rondalin;

namespace {

struct PackedCase {
    const char *name;
    unsigned a, b, c, d;  // fields in bit order, lowest byte first
};

const PackedCase kFieldValues[] = {
    {"zeros", 0, 0, 0, 0},      {"nines", 9, 9, 9, 9},
    {"tens", 10, 10, 10, 10},   {"fiftynines", 59, 59, 59, 59},
    {"ninetynines", 99, 99, 99, 99}, {"maxbytes", 255, 255, 255, 255},
    {"mixed", 3, 1, 5, 74},     {"mixed_high", 255, 0, 59, 10},
};

std::uint32_t pack(const PackedCase &c)
{
    // The "mixed" row 3, 1, 5, 74 packs to 0x4A050103.
    return c.a | c.b << 8 | c.c << 16 | std::uint32_t{c.d} << 24;
}

}  // namespace

TEST(PackedTime, TmsfFieldsAreThePlainBytes)
{
    for (const auto &c : kFieldValues) {
        SCOPED_TRACE(c.name);
        const TmsfTime t = decodeTmsf(pack(c));
        EXPECT_EQ(t, (TmsfTime{c.a, c.b, c.c, c.d}));
        EXPECT_EQ(packTmsf(t), pack(c));
    }
}

// Fields are not range-checked, so 255 seconds passes through unchanged. Packing leaves the top
// byte zero, hence the mask: 0x4A050103 comes back as 0x050103.
TEST(PackedTime, MsfFieldsAreThePlainBytesAndTheTopByteIsIgnored)
{
    for (const auto &c : kFieldValues) {
        SCOPED_TRACE(c.name);
        const MsfTime t = decodeMsf(pack(c));
        EXPECT_EQ(t, (MsfTime{c.a, c.b, c.c}));
        EXPECT_EQ(packMsf(t), pack(c) & 0xFFFFFFu);
    }
}

TEST(PackedTime, FramesNeverRoundIntoSeconds)
{
    // 3 min 7 s 74 frames: the last frame before 3:08.
    const MsfTime t = msfFromFrames(3 * 4500 + 7 * 75 + 74);
    EXPECT_EQ(t, (MsfTime{3, 7, 74}));
    EXPECT_EQ(decodeMsf(packMsf(t)).seconds, 7u);
    EXPECT_EQ(framesFromMsf(t), 3 * 4500 + 7 * 75 + 74);
}

TEST(PackedTime, FrameCountsOutsideTheFormAreHeld)
{
    EXPECT_EQ(msfFromFrames(-5), (MsfTime{0, 0, 0}));
    EXPECT_EQ(msfFromFrames(0), (MsfTime{0, 0, 0}));
    // Minute 256 does not fit in a byte, so the count is held at the largest time, 255:59:74,
    // instead of wrapping to 0.
    EXPECT_EQ(msfFromFrames(std::int64_t{256} * 4500), (MsfTime{255, 59, 74}));
    EXPECT_EQ(msfFromFrames(std::int64_t{255} * 4500 + 1), (MsfTime{255, 0, 1}));
}
