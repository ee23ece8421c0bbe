/*
 * Checks the bracketed track captions in both directions: building them from numbers, and reading
 * the track number back from the text.
 */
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

// Reading needs the opening bracket but not the closing one, and stops at the first non-digit, so
// "[4x]" gives 4. Zero means no track, which makes "[00]" indistinguishable from a caption without
// a number. Full-width digits are not accepted.
TEST(Labels, TrackNumberFromCaption)
{
    const struct { const char16_t *caption; int number; } cases[] = {
        {u"[07]04:12", 7},  {u"[12]10:45", 12}, {u"[99]01:00", 99}, {u"[00]00:00", 0},
        {u"Command1", 0},   {u"", 0},           {u"[", 0},          {u"[1", 1},
        {u"[7]", 7},        {u"[ 5]", 5},       {u"[-3]", 0},       {u"x", 0},
        {u"[ab]00:00", 0},  {u"[4x]", 4},       {u"[１２]", 0},     {u"]]]]", 0},
    };
    for (const auto &c : cases) {
        const QString caption = QString::fromUtf16(c.caption);
        EXPECT_EQ(trackNumberFromCaption(caption), c.number) << caption.toStdString();
    }
}

TEST(Labels, EveryLabelReadsBackItsTrack)
{
    for (unsigned t = 0; t <= 99; ++t)
        EXPECT_EQ(trackNumberFromCaption(trackLabel(t, 3, 7)), static_cast<int>(t));
}
