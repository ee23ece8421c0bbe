/*
 * Checks the text helpers behind the track buttons: parsing a caption such as "[04]03:07" back
 * into numbers, saying a length in words, and composing the accessible description and the
 * tooltip. The description starts from the caption, takes the title from the disc text, and puts
 * pre-emphasis and the activity last.
 */
#include <gtest/gtest.h>

#include "tracklist/track_description.h"

namespace rondalin {
namespace {

TEST(TrackDescription, ReadsTrackLabelsAndNothingElse)
{
    struct Case {
        const char *caption;
        std::optional<CaptionParts> parts;
    };
    // The minutes may run to three digits and zeros are accepted. Trailing text, missing seconds,
    // an empty track number or one of four digits makes the whole caption no label.
    const Case cases[] = {
        {"[04]03:07", CaptionParts{4, 3, 7}},
        {"[12]10:45", CaptionParts{12, 10, 45}},
        {"[99]120:05", CaptionParts{99, 120, 5}},
        {"[00]00:00", CaptionParts{0, 0, 0}},
        {"", std::nullopt},
        {"Command1", std::nullopt},
        {"[04]03:07(04:30)", std::nullopt},
        {"[04]03", std::nullopt},
        {"[]03:07", std::nullopt},
        {"[1234]03:07", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto parts = readTrackLabel(QString::fromLatin1(c.caption));
        // Must stop the test on a mismatch, since c.parts is dereferenced below on the strength of
        // parts having a value.
        ASSERT_EQ(parts.has_value(), c.parts.has_value()) << c.caption;
        if (parts) {
            EXPECT_EQ(parts->track, c.parts->track) << c.caption;
            EXPECT_EQ(parts->minutes, c.parts->minutes) << c.caption;
            EXPECT_EQ(parts->seconds, c.parts->seconds) << c.caption;
        }
    }
}

TEST(TrackDescription, SaysTheLengthInWords)
{
    EXPECT_EQ(spokenLength(3, 7), "3 minutes 7 seconds");
    EXPECT_EQ(spokenLength(1, 1), "1 minute 1 second");
    EXPECT_EQ(spokenLength(0, 0), "0 minutes 0 seconds");
}

TEST(TrackDescription, TellsNumberLengthTitleAndWhetherItPlays)
{
    DiscText text;
    // Entries are indexed by track number minus one, so track 4 reads the fourth.
    text.tracks = {{}, {}, {}, {QStringLiteral("Fourth"), QStringLiteral("Alice")}};
    EXPECT_EQ(trackButtonDescription(u"[04]03:07", &text, TrackActivity::None), "Track 4, 3 minutes 7 seconds, Fourth");
    EXPECT_EQ(trackButtonDescription(u"[04]03:07", &text, TrackActivity::Playing),
              "Track 4, 3 minutes 7 seconds, Fourth, playing");
    EXPECT_EQ(trackButtonDescription(u"[04]03:07", &text, TrackActivity::Paused),
              "Track 4, 3 minutes 7 seconds, Fourth, paused");
    // Without disc text the title falls back to "Track 2", hence the repeated words.
    EXPECT_EQ(trackButtonDescription(u"[02]01:00", nullptr, TrackActivity::None), "Track 2, 1 minute 0 seconds, Track 2");
    // An empty caption means a button without a track, so even a playing state gives no
    // description.
    EXPECT_EQ(trackButtonDescription(u"", &text, TrackActivity::Playing), "");
    EXPECT_EQ(trackButtonDescription(u"[04]03:07", &text, TrackActivity::Playing, true),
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
