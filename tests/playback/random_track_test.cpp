// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "playback/random_track.h"
#include "playback/status_line.h"

using namespace rondalin;

TEST(RandomTrack, DrawsStayBelowOne)
{
    EXPECT_EQ(unitFromBits(0), 0.0f);
    // Converted whole to float, 0xFFFFFFFF rounds up to 2^32, and dividing by 2^32 would give
    // exactly 1: a draw one past the last track.
    EXPECT_LT(unitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(trackFromDraw(unitFromBits(0xFFFFFFFFu), 99), 99);
    EXPECT_EQ(trackFromDraw(unitFromBits(0xFFFFFFFFu), 1), 1);
}

TEST(RandomTrack, ProductIsFormedInDoublePrecision)
{
    // 186187 / 2^24 x 12345 is 136.9999954: a float product rounds it up to 137.
    const float r = unitFromBits(186187u << 8);
    EXPECT_EQ(static_cast<int>(r * 12345.0f), 137);
    // In double the product truncates to 136, and counting from 1 gives 137; the float product
    // above would give 138.
    EXPECT_EQ(trackFromDraw(r, 12345), 137);
    EXPECT_EQ(trackFromDraw(0.5f, 10), 6);
    EXPECT_EQ(trackFromDraw(0.0f, 10), 1);
}

TEST(RandomTrack, PicksCoverEveryTrackOfASmallDiscAndNoOther)
{
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int t = PickRandomTrack(5);
        ASSERT_GE(t, 1);
        ASSERT_LE(t, 5);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(PickRandomTrack(0), 1);
    EXPECT_EQ(PickRandomTrack(1), 1);
}

TEST(StatusLine, FieldsAreTwoDigits)
{
    EXPECT_EQ(statusLine(3, 1, 5, 4, 30), QStringLiteral("[03]01:05(04:30)"));
    EXPECT_EQ(statusLine(0, 0, 0, 0, 0), QStringLiteral("[00]00:00(00:00)"));
    EXPECT_EQ(statusLine(12, 10, 59, 72, 9), QStringLiteral("[12]10:59(72:09)"));
}
