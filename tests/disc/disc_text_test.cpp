// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "disc/disc_text.h"

namespace rondalin {
namespace {

struct TidyCase {
    const char *name;
    std::string raw;
    QString shown;
};

TEST(DiscText, FieldsAreMadeFitToShow)
{
    const QString longTitle(200, QLatin1Char('a'));
    // Twice-encoded text is undone only if the result is valid: C3 83 C2 A9 decodes to U+00C3
    // U+00A9, and C3 A9 is é again. In "été" the bytes E9 74 E9 are not UTF-8, so one decoding
    // stands. The control-character literal is split because \x1fB would read as a single escape;
    // its two adjacent controls become one space.
    const TidyCase cases[] = {
        {"plain", "First Light", QStringLiteral("First Light")},
        {"utf8", "Caf\xc3\xa9", QStringLiteral("Caf\u00e9")},
        // libcdio reads a cue sheet as Latin-1: a sheet in UTF-8 comes back encoded twice.
        {"utf8 read as latin1", "Caf\xc3\x83\xc2\xa9", QStringLiteral("Caf\u00e9")},
        {"japanese encoded twice", "\xc3\xa6\xc2\x97\xc2\xa5", QStringLiteral("\u65e5")},
        {"latin1 bytes", "Caf\xe9", QStringLiteral("Caf\u00e9")},
        {"latin1 text that is not utf8 twice", "\xc3\xa9t\xc3\xa9", QStringLiteral("\u00e9t\u00e9")},
        {"spaces trimmed", "  Intro \t", QStringLiteral("Intro")},
        {"control characters", std::string("A\x01\x1f" "B\nC", 6), QStringLiteral("A B C")},
        {"empty", "", QString()},
        {"only spaces", "   ", QString()},
        {"capped", std::string(200, 'a'), longTitle.left(kMaxDiscTextLength)},
    };
    for (const TidyCase &c : cases)
        EXPECT_EQ(tidyDiscText(c.raw), c.shown) << c.name;
}

TEST(DiscText, TheCapNeverSplitsACharacter)
{
    // 159 letters, then characters beyond the basic plane, each two UTF-16 units.
    std::string raw(159, 'a');
    for (int i = 0; i < 5; ++i)
        raw += "\xf0\x9f\x8e\xb5";
    // The first wide character would fill units 160 and 161, so it is dropped whole instead of
    // leaving half a surrogate pair, and the result may fall short of the cap.
    const QString shown = tidyDiscText(raw);
    EXPECT_EQ(shown, QString(159, QLatin1Char('a')));
    EXPECT_LE(shown.size(), kMaxDiscTextLength);
}

TEST(DiscText, TrackNamesFallBackToTrackNAndTheDiscsPerformer)
{
    DiscText text;
    text.title = QStringLiteral("Tones");
    text.performer = QStringLiteral("The Band");
    text.tracks = {{QStringLiteral("First Light"), QStringLiteral("Alice")}, {QStringLiteral("Second Wind"), {}},
                   {{}, {}}};

    // Track numbers count from 1, so track 1 reads the first entry of the list.
    const TrackNames first = trackNames(&text, 1);
    EXPECT_EQ(first.title, "First Light");
    EXPECT_EQ(first.performer, "Alice");
    EXPECT_EQ(first.album, "Tones");
    EXPECT_EQ(trackNames(&text, 2).performer, "The Band");
    // Track 3 has an entry, but its blank title counts as none.
    EXPECT_EQ(trackTitle(&text, 3), "Track 3");
    // Beyond what the text reaches, and numbers no disc has.
    for (int track : {4, 0, -1, 100})
        EXPECT_EQ(trackTitle(&text, track), QStringLiteral("Track %1").arg(track)) << track;
}

TEST(DiscText, ADiscWithoutTextReadsTrackN)
{
    const TrackNames names = trackNames(nullptr, 7);
    EXPECT_EQ(names.title, "Track 7");
    EXPECT_TRUE(names.performer.isEmpty());
    EXPECT_TRUE(names.album.isEmpty());
    EXPECT_TRUE(DiscText{}.isEmpty());
    EXPECT_TRUE((DiscText{{}, {}, {{}, {}}, {}}).isEmpty());
    EXPECT_FALSE((DiscText{{}, {}, {{{}, QStringLiteral("x")}}, {}}).isEmpty());
}

}  // namespace
}  // namespace rondalin
