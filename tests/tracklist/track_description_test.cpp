// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tracklist/track_description.h"

namespace rondalin {
namespace {

TEST(TrackDescription, SaysTheLengthInWords)
{
    EXPECT_EQ(spokenLength(3, 7), "3 minutes 7 seconds");
    EXPECT_EQ(spokenLength(1, 1), "1 minute 1 second");
    // A part that is nought is not read out.
    EXPECT_EQ(spokenLength(0, 21), "21 seconds");
    EXPECT_EQ(spokenLength(2, 0), "2 minutes");
    EXPECT_EQ(spokenLength(0, 0), "0 seconds");
}

TEST(TrackDescription, TellsNumberLengthTitleAndWhetherItPlays)
{
    DiscText text;
    text.tracks = {{}, {}, {}, {QStringLiteral("Fourth"), QStringLiteral("Alice")}};
    const TrackRow fourth{4, 3, 7, true, QStringLiteral("[04]03:07")};
    const TrackRow second{2, 1, 0, true, QStringLiteral("[02]01:00")};
    EXPECT_EQ(trackButtonDescription(&fourth, &text, TrackActivity::None), "Track 4, 3 minutes 7 seconds, Fourth");
    EXPECT_EQ(trackButtonDescription(&fourth, &text, TrackActivity::Playing),
              "Track 4, 3 minutes 7 seconds, Fourth, playing");
    EXPECT_EQ(trackButtonDescription(&fourth, &text, TrackActivity::Paused),
              "Track 4, 3 minutes 7 seconds, Fourth, paused");
    EXPECT_EQ(trackButtonDescription(&second, nullptr, TrackActivity::None), "Track 2, 1 minute");
    EXPECT_EQ(trackButtonDescription(nullptr, &text, TrackActivity::Playing), "");
    const TrackRow data{1, 0, 3, false, QStringLiteral("[01]00:03")};
    EXPECT_EQ(trackButtonDescription(&data, &text, TrackActivity::None), "Track 1, data track");
    EXPECT_EQ(trackButtonDescription(&fourth, &text, TrackActivity::Playing, true),
              "Track 4, 3 minutes 7 seconds, Fourth, pre-emphasis, playing");
}

TEST(TrackDescription, ToolTipIsTitleThenPerformer)
{
    EXPECT_EQ(trackToolTip({QStringLiteral("Fourth"), QStringLiteral("Alice"), QStringLiteral("Tones")}), "Fourth\nAlice");
    // A missing performer leaves no blank line behind.
    EXPECT_EQ(trackToolTip({QStringLiteral("Track 2"), {}, {}}), "Track 2");
    EXPECT_EQ(trackToolTip({QStringLiteral("Fourth"), QStringLiteral("Alice"), {}}, true), "Fourth\nAlice\nPre-emphasis");
}

}  // namespace
}  // namespace rondalin
