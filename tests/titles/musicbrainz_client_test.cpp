// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>


#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_musicbrainz.h"
#include "support/process_memory.h"
#include "titles/online/musicbrainz_client.h"
#include "titles/musicbrainz_reply.h"

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;
using Shape = FakeMusicBrainz::Shape;
using testing::kMemoryTells;
using testing::riseDuring;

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
    // The version and the contact the build was given, the project's home page unless it named another.
    EXPECT_EQ(server.requests()[0].userAgent, QByteArray("Rondalin/" RONDALIN_VERSION " ( " RONDALIN_CONTACT " )"));
}

TEST(MusicBrainzClient, EveryKindOfFailureIsAnAnswerWithANote)
{
    using Answer = FakeMusicBrainz::Answer;
    const QByteArray huge(3 * 1024 * 1024, ' ');
    // A good answer, deflated: it is not to be inflated, since the cap counts bytes as they come.
    FakeMusicBrainz::Answer compressed = FakeMusicBrainz::json(
        qCompress(testing::titlesFixture(QStringLiteral("five-tones.json"))).mid(4));
    compressed.headers = {{"Content-Encoding", "deflate"}};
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
        {"compressed, though not asked to be", {compressed}, LookupResult::Failed, "MusicBrainz's answer could not be read"},
        {"huge, and says so", {FakeMusicBrainz::json(huge)}, LookupResult::Failed, "MusicBrainz's answer was too large"},
        {"huge, without saying", {FakeMusicBrainz::unsized(huge)}, LookupResult::Failed, "MusicBrainz's answer was too large"},
        {"never answers", {FakeMusicBrainz::silence()}, LookupResult::Failed, "MusicBrainz did not answer in time"},
        {"answers a byte at a time", {FakeMusicBrainz::shaped(Shape::Trickle)}, LookupResult::Failed,
         "MusicBrainz did not answer in time"},
        {"endless, in chunks", {FakeMusicBrainz::endless(true)}, LookupResult::Failed, "MusicBrainz's answer was too large"},
        {"endless, to the connection's end", {FakeMusicBrainz::endless(false)}, LookupResult::Failed,
         "MusicBrainz's answer was too large"},
        {"ends the connection unanswered", {FakeMusicBrainz::shaped(Shape::Close)}, LookupResult::Failed,
         "MusicBrainz could not be reached"},
        {"resets the connection unanswered", {FakeMusicBrainz::shaped(Shape::Reset)}, LookupResult::Failed,
         "MusicBrainz could not be reached"},
        {"garbage", {FakeMusicBrainz::raw("garbage\r\n\r\n")}, LookupResult::Failed, "MusicBrainz could not be reached"},
        {"an answer without a head", {FakeMusicBrainz::raw(R"({"releases": []})")}, LookupResult::Failed,
         "MusicBrainz could not be reached"},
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

TEST(MusicBrainzClient, AnEndlessAnswerIsCutOffAsItArrives)
{
    FakeMusicBrainz server;
    ASSERT_TRUE(server.listen());
    MusicBrainzClient client(localOptions(server));
    // The first lookup brings up Qt's network thread; the second is what a lookup costs.
    ASSERT_TRUE(lookUp(client, kOtherId));
    const qint64 plainRise = riseDuring([&] { ASSERT_TRUE(lookUp(client, kOtherId)); });
    if (plainRise < 0)
        GTEST_SKIP() << "the process's peak memory cannot be reset here";

    for (const bool chunked : {true, false}) {
        server.answer(kDiscId, {FakeMusicBrainz::endless(chunked)});
        const qint64 takenBefore = server.bytesTaken();
        std::optional<LookupAnswer> answer;
        const qint64 rise = riseDuring([&] { answer = lookUp(client, kDiscId); });
        ASSERT_TRUE(answer) << chunked;
        EXPECT_EQ(answer->note, "MusicBrainz's answer was too large") << chunked;
        // What the connection took: what the client read, up to the cap, and what the system's
        // buffers held when it stopped.
        const qint64 taken = server.bytesTaken() - takenBefore;
        EXPECT_GT(taken, kMaxReplyBytes) << chunked;
        EXPECT_LT(taken, kMaxReplyBytes + 4 * 1024 * 1024) << chunked;
        if (kMemoryTells) {
            EXPECT_LT(rise, plainRise + 5 * 1024)
                << "chunked " << chunked << ": rose " << rise << " KiB, a plain lookup " << plainRise << " KiB";
        }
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

// A server on 127.0.0.1 that speaks TLS with a certificate it made for itself, which no one trusts.
class UntrustedTlsServer {
public:
    bool listen()
    {
        if (!m_folder.isValid())
            return false;
        const QString key = m_folder.filePath(QStringLiteral("key.pem"));
        const QString certificate = m_folder.filePath(QStringLiteral("certificate.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                       QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        QFile keyFile(key), certificateFile(certificate);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        m_server.setSslConfiguration(configuration);
        return m_server.listen(QHostAddress::LocalHost);
    }
    QUrl baseUrl() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/ws/2/").arg(m_server.serverPort())); }

private:
    QTemporaryDir m_folder;
    QSslServer m_server;
};

// A lookup that fails says what stood in the way, so that the window can tell the user.
TEST(MusicBrainzClient, AFailureSaysWhatStoodInTheWay)
{
    struct Case {
        const char *name;
        std::function<QUrl(FakeMusicBrainz &)> serve;  // the address to ask
        LookupFailure failure;
    };
    const auto answering = [](QList<FakeMusicBrainz::Answer> answers) {
        return [answers](FakeMusicBrainz &server) {
            server.answer(kDiscId, answers);
            return QUrl(server.baseUrl());
        };
    };
    const Case cases[] = {
        {"busy for good", answering({FakeMusicBrainz::status(503)}), LookupFailure::Busy},
        {"too many requests", answering({FakeMusicBrainz::status(429)}), LookupFailure::Busy},
        {"server error", answering({FakeMusicBrainz::status(500)}), LookupFailure::BadAnswer},
        {"malformed", answering({FakeMusicBrainz::json("{\"releases\": [")}), LookupFailure::BadAnswer},
        {"never answers", answering({FakeMusicBrainz::silence()}), LookupFailure::TimedOut},
        {"resets the connection", answering({FakeMusicBrainz::shaped(Shape::Reset)}), LookupFailure::Unreachable},
        {"nothing listens", [](FakeMusicBrainz &server) {
             const QUrl url(server.baseUrl());
             server.close();
             return url;
         }, LookupFailure::Refused},
        // A name that never resolves (RFC 6761), as on a computer without a network.
        {"offline", [](FakeMusicBrainz &) { return QUrl(QStringLiteral("http://musicbrainz.invalid/ws/2/")); },
         LookupFailure::Offline},
    };
    for (const Case &c : cases) {
        FakeMusicBrainz server;
        ASSERT_TRUE(server.listen());
        MusicBrainzOptions options = localOptions(server);
        options.base = c.serve(server);
        options.timeout = std::chrono::milliseconds(1500);
        MusicBrainzClient client(options);
        const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->result, LookupResult::Failed) << c.name;
        EXPECT_EQ(answer->failure, c.failure) << c.name;
    }

    UntrustedTlsServer untrusted;
    if (!untrusted.listen())
        GTEST_SKIP() << "openssl could not make a certificate";
    MusicBrainzOptions options = MusicBrainzOptions::fromEnvironment();
    options.base = untrusted.baseUrl();
    MusicBrainzClient client(options);
    const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, LookupResult::Failed);
    EXPECT_EQ(answer->failure, LookupFailure::CertificateNotTrusted);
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

TEST(MusicBrainzClient, AFailingServerGetsOneRequestASecondQtsOwnResendsCounted)
{
    using namespace std::chrono_literals;
    const auto spacing = 150ms;
    const std::pair<const char *, FakeMusicBrainz::Answer> cases[] = {
        {"ends the connection unanswered", FakeMusicBrainz::shaped(Shape::Close)},
        {"resets the connection unanswered", FakeMusicBrainz::shaped(Shape::Reset)},
        {"garbage", FakeMusicBrainz::raw("garbage\r\n\r\n")},
        {"an answer without a head", FakeMusicBrainz::raw(R"({"releases": []})")},
        {"server error", FakeMusicBrainz::status(500)},
    };
    for (const auto &[name, failure] : cases) {
        FakeMusicBrainz server;
        ASSERT_TRUE(server.listen());
        server.answer(kDiscId, {failure});
        MusicBrainzOptions options = localOptions(server);
        options.spacing = spacing;
        MusicBrainzClient client(options);
        QList<qsizetype> ours;  // the requests the client made itself; Qt's resends follow each at once
        for (int lookup = 0; lookup < 3; ++lookup) {
            ours << server.requests().size();
            const std::optional<LookupAnswer> answer = lookUp(client, kDiscId);
            ASSERT_TRUE(answer) << name;
            EXPECT_EQ(answer->result, LookupResult::Failed) << name;
        }
        // Each request of the client's own waited a pause for every request before it, Qt's
        // resends included (a few milliseconds allowed for the clocks' rounding).
        const QList<FakeMusicBrainz::Request> &requests = server.requests();
        for (const qsizetype index : ours) {
            ASSERT_LT(index, requests.size()) << name;
            EXPECT_GE(requests[index].atMs - requests[0].atMs, index * spacing.count() - 5)
                << name << ": request " << index << " of " << requests.size();
        }
    }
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
