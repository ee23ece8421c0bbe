// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/fake_musicbrainz.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {
namespace {

constexpr char16_t kDiscId[] = u"87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-";

// A reply with one release whose one medium holds the disc, with `tracks` as its track list
// and `release` added to the release's fields.
QByteArray replyWith(const QByteArray &tracks, const QByteArray &release = R"("title": "Album")")
{
    return R"({"id": "87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-", "releases": [{)" + release
        + R"(, "media": [{"position": 1, "discs": [{"id": "87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-"}], "tracks": )" + tracks
        + "}]}]}";
}

TEST(MusicBrainzReply, TheFirstReleaseWithAMediumHoldingTheDiscGivesTidiedTitles)
{
    const ReplyReading reading = readDiscIdReply(testing::titlesFixture(QStringLiteral("five-tones.json")), kDiscId);
    ASSERT_EQ(reading.kind, ReplyKind::Found);
    const DiscText &text = reading.text;
    EXPECT_EQ(text.title, "Five Tones");
    EXPECT_EQ(text.performer, "The Sine Waves & Friends");
    ASSERT_EQ(text.tracks.size(), 5u);
    EXPECT_EQ(text.tracks[0].title, "A Above");
    EXPECT_EQ(text.tracks[0].performer, "The Sine Waves");
    // Markup is only text: it is shown as it is, never rendered.
    EXPECT_EQ(text.tracks[1].title, "B Flat <b>bold</b>");
    EXPECT_EQ(text.tracks[1].performer, "Friends");
    // No title or credit of the track's own: its recording's.
    EXPECT_EQ(text.tracks[2].title, "Named by Its Recording");
    EXPECT_EQ(text.tracks[2].performer, "Recording Artist");
    EXPECT_EQ(text.tracks[3].title, "C Sharp Minor");
    EXPECT_EQ(text.tracks[4].title, QString::fromUtf8("Dé Natural"));
    EXPECT_TRUE(text.tracks[4].performer.isEmpty());
    EXPECT_EQ(text.releaseId, "6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01");
    EXPECT_EQ(text.year, "2001") << "from its own date, not the other pressing's";
}

// The year names a saved album's folder, so only a date of MusicBrainz's shape gives one.
TEST(MusicBrainzReply, AYearIsTakenOnlyFromADateOfItsShape)
{
    const struct {
        const char *date;
        const char *year;
    } cases[] = {
        {"2001", "2001"}, {"2001-05", "2001"}, {"2001-05-04", "2001"}, {"", ""},    {"01", ""},
        {"2001-5-4", ""}, {"2001/05/04", ""},  {"20O1", ""},           {"../2001", ""}, {"2001-05-04T10", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(yearOfDate(QString::fromLatin1(c.date)), QLatin1String(c.year)) << c.date;
        const QByteArray body = replyWith(R"([{"position": 1, "title": "One"}])",
                                          R"("title": "T", "date": ")" + QByteArray(c.date) + '"');
        EXPECT_EQ(readDiscIdReply(body, kDiscId).text.year, QLatin1String(c.year)) << c.date;
    }
    const QByteArray numeric = replyWith(R"([{"position": 1, "title": "One"}])", R"("title": "T", "date": 2001)");
    EXPECT_TRUE(readDiscIdReply(numeric, kDiscId).text.year.isEmpty()) << "a date that is not text";
}

// Only an id of MusicBrainz's shape goes into a cover's address or a file's name.
TEST(MusicBrainzReply, AReleaseIdIsTakenOnlyInItsOwnShape)
{
    struct Case {
        const char *id;
        bool taken;
    };
    const Case cases[] = {
        {"6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01", true},
        {"6F1E4C9E-7D6E-4A8B-8D55-3F7B1C2A9E01", false},  // MusicBrainz writes them in lower case
        {"6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e0", false},
        {"6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e011", false},
        {"6f1e4c9e07d6e-4a8b-8d55-3f7b1c2a9e01", false},
        {"../../../../etc/passwd-aaaa-bbbb-cccc", false},
        {"6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e/1", false},
        {"", false},
    };
    for (const Case &c : cases) {
        const QByteArray body = replyWith(R"([{"position": 1, "title": "One"}])",
                                          R"("title": "T", "id": ")" + QByteArray(c.id) + '"');
        const ReplyReading reading = readDiscIdReply(body, kDiscId);
        ASSERT_EQ(reading.kind, ReplyKind::Found) << c.id;
        EXPECT_EQ(reading.text.releaseId == QLatin1String(c.id) && !reading.text.releaseId.isEmpty(), c.taken) << c.id;
        EXPECT_EQ(isMusicBrainzId(QString::fromLatin1(c.id)), c.taken) << c.id;
    }
}

TEST(MusicBrainzReply, EveryFieldIsTypeCheckedAndWhatIsNotADiscIdReplyIsMalformed)
{
    struct Case {
        const char *name;
        QByteArray body;
        ReplyKind kind;
        std::vector<QString> titles;  // for Found, by position
    };
    const QByteArray longTitle(500, 'x');
    const Case cases[] = {
        {"not JSON", "<html>Service Unavailable</html>", ReplyKind::Malformed, {}},
        {"cut short", replyWith(R"([{"position": 1, "title": "One"}])").chopped(5), ReplyKind::Malformed, {}},
        {"empty", "", ReplyKind::Malformed, {}},
        {"an array", "[]", ReplyKind::Malformed, {}},
        {"no releases", R"({"id": "87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-"})", ReplyKind::Malformed, {}},
        {"releases not a list", R"({"releases": {"title": "x"}})", ReplyKind::Malformed, {}},
        {"the error MusicBrainz gives", R"({"error": "Not Found"})", ReplyKind::Malformed, {}},
        {"nested past the parser's depth", QByteArray(100000, '[') + QByteArray(100000, ']'), ReplyKind::Malformed, {}},
        {"no release", R"({"releases": []})", ReplyKind::NotFound, {}},
        {"releases that are not objects", R"({"releases": [1, "two", null, []]})", ReplyKind::NotFound, {}},
        {"no medium holds the disc",
         R"({"releases": [{"title": "A", "media": [{"discs": [{"id": "lLbqQsGUfEGbxnVZm7dVDk1ZPzk-"}], "tracks": [{"position": 1, "title": "T"}]}]}]})",
         ReplyKind::NotFound, {}},
        {"discs not a list", R"({"releases": [{"media": [{"discs": "87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-", "tracks": [{"position": 1, "title": "T"}]}]}]})",
         ReplyKind::NotFound, {}},
        {"a disc id of the wrong type", R"({"releases": [{"media": [{"discs": [{"id": 87}], "tracks": [{"position": 1, "title": "T"}]}]}]})",
         ReplyKind::NotFound, {}},
        {"the medium names nothing", replyWith("[]", R"("title": "")"), ReplyKind::NotFound, {}},
        {"tracks not a list", replyWith(R"({"position": 1, "title": "One"})"), ReplyKind::Found, {}},
        {"titles of the wrong type", replyWith(R"([{"position": 1, "title": 5}, {"position": 2, "title": ["Two"]}, {"position": 3, "title": "Three"}])"),
         ReplyKind::Found, {"", "", "Three"}},
        {"positions that are no track's",
         replyWith(R"([{"position": 0, "title": "Zero"}, {"position": 100, "title": "Hundred"}, {"position": 2.5, "title": "Half"},
                      {"position": "2", "title": "Text"}, {"position": -1, "title": "Minus"}, {"title": "None"}, {"position": 2, "title": "Two"}])"),
         ReplyKind::Found, {"", "Two"}},
        {"a position listed twice keeps the first",
         replyWith(R"([{"position": 1, "title": "First"}, {"position": 1, "title": "Second"}])"), ReplyKind::Found, {"First"}},
        {"a recording of the wrong type", replyWith(R"([{"position": 1, "recording": "Rec"}, {"position": 2, "recording": {"title": "Rec"}}])"),
         ReplyKind::Found, {"", "Rec"}},
        {"a title too long is cut", replyWith(R"([{"position": 1, "title": ")" + longTitle + R"("}])"), ReplyKind::Found,
         {QString(kMaxDiscTextLength, QLatin1Char('x'))}},
        {"control characters and white space", replyWith(R"([{"position": 1, "title": "  A\u0000B\u001b[31m\r\nC  "}])"),
         ReplyKind::Found, {"A B [31m C"}},
    };
    for (const Case &c : cases) {
        const ReplyReading reading = readDiscIdReply(c.body, kDiscId);
        EXPECT_EQ(reading.kind, c.kind) << c.name;
        if (reading.kind != ReplyKind::Found)
            continue;
        ASSERT_EQ(reading.text.tracks.size(), c.titles.size()) << c.name;
        for (std::size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(reading.text.tracks[i].title, c.titles[i]) << c.name << " track " << i + 1;
    }
}

TEST(MusicBrainzReply, ArtistCreditsOfTheWrongShapeReadAsNone)
{
    const QByteArray tracks = R"([
        {"position": 1, "title": "One", "artist-credit": "Someone"},
        {"position": 2, "title": "Two", "artist-credit": [{"name": 7, "joinphrase": " and "}, {"name": "B"}]},
        {"position": 3, "title": "Three", "artist-credit": [null, {"name": "C", "joinphrase": 3}]}])";
    const ReplyReading reading = readDiscIdReply(replyWith(tracks, R"("title": "Album", "artist-credit": {"name": "X"})"), kDiscId);
    ASSERT_EQ(reading.kind, ReplyKind::Found);
    EXPECT_EQ(reading.text.performer, "");
    ASSERT_EQ(reading.text.tracks.size(), 3u);
    EXPECT_EQ(reading.text.tracks[0].performer, "");
    EXPECT_EQ(reading.text.tracks[1].performer, "and B");
    EXPECT_EQ(reading.text.tracks[2].performer, "C");
}

TEST(MusicBrainzReply, AReplyLargerThanTheLimitIsNotRead)
{
    QByteArray huge = replyWith(R"([{"position": 1, "title": "One"}])", R"("title": "Album", "padding": ")"
                                + QByteArray(kMaxReplyBytes, 'p') + '"');
    EXPECT_GT(huge.size(), kMaxReplyBytes);
    EXPECT_EQ(readDiscIdReply(huge, kDiscId).kind, ReplyKind::Malformed);
}

}  // namespace
}  // namespace rondalin
