// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "disc/labels.h"

using namespace rondalin;

// Two digits is a minimum width: 7 gains a zero, while 100 keeps all three digits.
TEST(Labels, TwoDigitFields)
{
    const struct { unsigned n; const char *text; } cases[] = {
        {0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {99, "99"}, {100, "100"}, {255, "255"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(twoDigitField(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(Labels, TrackLabels)
{
    EXPECT_EQ(trackLabel(4, 3, 7), QStringLiteral("[04]03:07"));
    EXPECT_EQ(trackLabel(12, 10, 45), QStringLiteral("[12]10:45"));
    EXPECT_EQ(trackLabel(0, 0, 0), QStringLiteral("[00]00:00"));
    EXPECT_EQ(trackLabel(99, 255, 59), QStringLiteral("[99]255:59"));
}

