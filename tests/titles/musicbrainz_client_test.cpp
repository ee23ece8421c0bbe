#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/fake_musicbrainz.h"
#include "titles/musicbrainz_client.h"

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;

const QString kDiscId = QStringLiteral("87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-");
const QString kOtherId = QStringLiteral("lLbqQsGUfEGbxnVZm7dVDk1ZPzk-");

MusicBrainzOptions localOptions(const FakeMusicBrainz &server)
{
    MusicBrainzOptions options = MusicBrainzOptions::fromEnvironment();
    options.base = QUrl(server.baseUrl());
    options.timeout = std::chrono::milliseconds(2000);
    options.busyPause = std::chrono::milliseconds(50);
    options.spacing = std::chrono::milliseconds(0);
    return options;
}

// The one answer to a lookup of `discId`, waited for.
std::optional<LookupAnswer> lookUp(MusicBrainzClient &client, const QString &discId, int waitMs = 10000)
{
    QSignalSpy spy(&client, &MusicBrainzClient::answered);
    client.lookUp(discId);
    if (!spy.wait(waitMs))
        return std::nullopt;
    return spy.at(0).at(0).value<LookupAnswer>();
}

TEST(MusicBrainzClient, AsksTheWebServiceAsItAsksToBeAskedAndReadsItsAnswer)
{
    FakeMusicBrainz server;
    ASSERT_TRUE(server.listen());
    server.answer(kDiscId, {FakeMusicBrainz::json(testing::titlesFixture(QStringLiteral("five-tones.json")))});
    MusicBrainzClient client(localOptions(server));
    const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->discId, kDiscId);
    EXPECT_EQ(answer->result, LookupResult::Found);
    EXPECT_EQ(answer->text.title, "Five Tones");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/ws/2/discid/" + kDiscId.toLatin1() + "?inc=recordings+artist-credits&fmt=json");
    EXPECT_TRUE(server.requests()[0].userAgent.startsWith("Rondalin/")) << server.requests()[0].userAgent.constData();
    EXPECT_TRUE(server.requests()[0].userAgent.endsWith(" )")) << server.requests()[0].userAgent.constData();
    EXPECT_TRUE(server.requests()[0].userAgent.contains(" ( ")) << server.requests()[0].userAgent.constData();
}

TEST(MusicBrainzClient, EveryKindOfFailureIsAnAnswerWithANote)
{
    using Answer = FakeMusicBrainz::Answer;
    const QByteArray huge(3 * 1024 * 1024, ' ');
    struct Case {
        const char *name;
        QList<Answer> answers;
        LookupResult result;
        const char *note;
    };
    const Case cases[] = {
        {"unknown disc", {}, LookupResult::NotFound, "MusicBrainz does not know this disc"},
        {"empty release list", {FakeMusicBrainz::json(R"({"releases": []})")}, LookupResult::NotFound,
         "MusicBrainz does not know this disc"},
        {"busy, then not", {FakeMusicBrainz::status(503), FakeMusicBrainz::status(503), FakeMusicBrainz::json(R"({"releases": [{"title": "Later", "media": [{"discs": [{"id": "87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-"}]}]}]})")},
         LookupResult::Found, ""},
        {"busy for good", {FakeMusicBrainz::status(503, {{"Retry-After", "nonsense"}})}, LookupResult::Failed, "MusicBrainz is busy"},
        {"server error", {FakeMusicBrainz::status(500)}, LookupResult::Failed, "MusicBrainz answered 500"},
        {"a redirect is not followed", {FakeMusicBrainz::status(301, {{"Location", "http://127.0.0.1:1/"}})}, LookupResult::Failed,
         "MusicBrainz answered 301"},
        {"malformed", {FakeMusicBrainz::json("{\"releases\": [")}, LookupResult::Failed,
         "MusicBrainz's answer could not be read"},
        {"empty body", {FakeMusicBrainz::json("")}, LookupResult::Failed, "MusicBrainz's answer could not be read"},
        {"huge, and says so", {FakeMusicBrainz::json(huge)}, LookupResult::Failed, "MusicBrainz's answer was too large"},
        {"huge, without saying", {FakeMusicBrainz::unsized(huge)}, LookupResult::Failed, "MusicBrainz's answer was too large"},
        {"never answers", {FakeMusicBrainz::silence()}, LookupResult::Failed, "MusicBrainz did not answer in time"},
    };
    for (const Case &c : cases) {
        FakeMusicBrainz server;
        ASSERT_TRUE(server.listen());
        if (!c.answers.isEmpty())
            server.answer(kDiscId, c.answers);
        MusicBrainzOptions options = localOptions(server);
        options.timeout = std::chrono::milliseconds(1500);
        MusicBrainzClient client(options);
        const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->result, c.result) << c.name;
        EXPECT_EQ(answer->note, QString::fromUtf8(c.note)) << c.name;
        EXPECT_EQ(answer->discId, kDiscId) << c.name;
    }
}

TEST(MusicBrainzClient, AClosedPortIsAFailure)
{
    FakeMusicBrainz server;
    ASSERT_TRUE(server.listen());
    server.close();
    MusicBrainzClient client(localOptions(server));
    const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, LookupResult::Failed);
    EXPECT_EQ(answer->note, "MusicBrainz could not be reached");
}

TEST(MusicBrainzClient, ANewLookupReplacesTheOneUnderWay)
{
    FakeMusicBrainz server;
    ASSERT_TRUE(server.listen());
    server.answer(kOtherId, {FakeMusicBrainz::FakeMusicBrainz::silence()});
    MusicBrainzClient client(localOptions(server));
    QSignalSpy spy(&client, &MusicBrainzClient::answered);
    client.lookUp(kOtherId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    client.lookUp(kDiscId);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<LookupAnswer>().discId, kDiscId);
    EXPECT_EQ(spy.at(0).at(0).value<LookupAnswer>().result, LookupResult::NotFound);

    // Nothing goes out for what is not a disc id.
    client.lookUp(QStringLiteral("../../admin?x=1"));
    EXPECT_FALSE(spy.wait(300));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST(MusicBrainzClient, AsksAtMostOnceASecond)
{
    FakeMusicBrainz server;
    ASSERT_TRUE(server.listen());
    MusicBrainzOptions options = localOptions(server);
    options.spacing = std::chrono::milliseconds(1000);
    MusicBrainzClient client(options);
    ASSERT_TRUE(lookUp(client, kDiscId));
    ASSERT_TRUE(lookUp(client, kOtherId));
    ASSERT_EQ(server.requests().size(), 2);
    // The second went out a second after the first; arrival times add a margin for a busy machine.
    EXPECT_GE(server.requests()[1].atMs - server.requests()[0].atMs, 500);
}

TEST(MusicBrainzClient, TheServiceAddressComesFromTheEnvironmentOnlyWhenItIsAnHttpAddress)
{
    const QByteArray saved = qgetenv("RONDALIN_MUSICBRAINZ_URL");
    const std::pair<const char *, const char *> cases[] = {
        {"http://127.0.0.1:8123/ws/2/", "http://127.0.0.1:8123/ws/2/"},
        {"http://127.0.0.1:8123/ws/2", "http://127.0.0.1:8123/ws/2/"},
        {"https://mirror.example/ws/2/", "https://mirror.example/ws/2/"},
        {"file:///etc/passwd", "https://musicbrainz.org/ws/2/"},
        {"http:///nohost", "https://musicbrainz.org/ws/2/"},
        {"http://user:secret@127.0.0.1/ws/2/", "https://musicbrainz.org/ws/2/"},
        {"not a url", "https://musicbrainz.org/ws/2/"},
        {"", "https://musicbrainz.org/ws/2/"},
    };
    for (const auto &[given, used] : cases) {
        qputenv("RONDALIN_MUSICBRAINZ_URL", given);
        EXPECT_EQ(MusicBrainzOptions::fromEnvironment().base, QUrl(QString::fromLatin1(used))) << given;
    }
    const MusicBrainzClient client(MusicBrainzOptions::fromEnvironment());
    EXPECT_EQ(client.lookupUrl(kDiscId).toString(),
              "https://musicbrainz.org/ws/2/discid/" + kDiscId + "?inc=recordings+artist-credits&fmt=json");
    if (saved.isNull())
        qunsetenv("RONDALIN_MUSICBRAINZ_URL");
    else
        qputenv("RONDALIN_MUSICBRAINZ_URL", saved);
}

}  // namespace
}  // namespace rondalin
