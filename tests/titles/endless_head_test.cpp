// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_musicbrainz.h"
#include "support/process_memory.h"
#include "titles/online/capped_fetcher.h"
#include "titles/online/cover_art.h"
#include "titles/online/musicbrainz_client.h"

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;
using Shape = FakeMusicBrainz::Shape;

// Long enough for the bounds the program itself uses to end every request first.
constexpr int kWaitMs = 20000;
constexpr qint64 kBoundKib = 8 * 1024;  // what a bad server may cost at most, above a plain request
const QString kDiscId = QStringLiteral("87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-");
const QString kRelease = QStringLiteral("6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01");
const QString kCoverPath = QStringLiteral("/release/") + kRelease + QStringLiteral("/front-250");

struct HeadCase {
    const char *name;
    Shape shape;
};

void PrintTo(const HeadCase &row, std::ostream *out)
{
    *out << row.name;
}

// A server whose answer never gets past its head: under the program's own bounds the request
// ends at its deadline, the connection is let go, and what arrived until then costs a few
// megabytes at most.
class EndlessHead : public ::testing::TestWithParam<HeadCase> {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The request's connection is let go once it has ended: nothing more is read from it.
    void expectLetGo(const char *what)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 3000))
                << what << ": the connection was kept";
    }
    void expectBounded(qint64 rise, qint64 plainRise, const char *what)
    {
        std::cout << GetParam().name << ", " << what << ": rose " << rise << " KiB (a plain request " << plainRise
                  << " KiB), the server sent " << server.bytesTaken() / 1024 << " KiB\n";
        if (testing::kMemoryTells && rise >= 0) {
            EXPECT_LT(rise, plainRise + kBoundKib) << what;
        }
    }

    FakeMusicBrainz server;
};

TEST_P(EndlessHead, TheTitleLookupEndsAtItsDeadline)
{
    MusicBrainzOptions options = MusicBrainzOptions::fromEnvironment();
    options.base = QUrl(server.baseUrl());
    options.spacing = std::chrono::milliseconds(0);
    MusicBrainzClient client(options);
    const auto lookUp = [&] {
        QSignalSpy spy(&client, &MusicBrainzClient::answered);
        client.lookUp(kDiscId);
        return spy.wait(kWaitMs) ? std::optional(spy.at(0).at(0).value<LookupAnswer>()) : std::nullopt;
    };
    // The first lookup brings up Qt's network thread; the second is what a lookup costs.
    ASSERT_TRUE(lookUp());
    const qint64 plainRise = testing::riseDuring([&] { ASSERT_TRUE(lookUp()); });

    server.answer(kDiscId, {FakeMusicBrainz::shaped(GetParam().shape)});
    std::optional<LookupAnswer> answer;
    const qint64 rise = testing::riseDuring([&] { answer = lookUp(); });
    ASSERT_TRUE(answer) << "the lookup never ended";
    EXPECT_EQ(answer->result, LookupResult::Failed);
    EXPECT_EQ(answer->failure, LookupFailure::TimedOut);
    expectLetGo("titles");
    expectBounded(rise, plainRise, "titles");
}

TEST_P(EndlessHead, TheCoverRequestEndsAtItsDeadline)
{
    QTemporaryDir home;
    CoverArtOptions options;
    options.base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
    options.userAgent = "Rondalin/test";
    CoverArt cover(options, home.filePath(QStringLiteral("covers")));
    const auto show = [&](const QString &release) {
        cover.show(release);
        return QTest::qWaitFor([&] { return !cover.asking(); }, kWaitMs);
    };
    // A release without a cover (a 404) brings up the network thread, another is what one costs.
    ASSERT_TRUE(show(QStringLiteral("0c6ab8a1-3a6d-4a43-9d4c-2f4a7e1f0b11")));
    const qint64 plainRise =
            testing::riseDuring([&] { ASSERT_TRUE(show(QStringLiteral("1d7bc9b2-4b7e-4b54-8e65-3a5b8f2a1c22"))); });

    server.answerPath(kCoverPath, {FakeMusicBrainz::shaped(GetParam().shape)});
    bool ended = false;
    const qint64 rise = testing::riseDuring([&] { ended = show(kRelease); });
    ASSERT_TRUE(ended) << "the request never ended";
    EXPECT_TRUE(cover.file().isEmpty());
    expectLetGo("covers");
    expectBounded(rise, plainRise, "covers");
}

TEST_P(EndlessHead, TheChecksFetchEndsAtItsDeadline)
{
    FetchOptions options;
    options.userAgent = "Rondalin/test";
    options.spacing = std::chrono::milliseconds(0);
    CappedFetcher fetcher(options);
    const auto fetch = [&](const QString &path) {
        std::optional<Fetched> got;
        fetcher.get(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path)), 1024 * 1024,
                    [&](const Fetched &fetched) { got = fetched; });
        (void)QTest::qWaitFor([&] { return got.has_value(); }, kWaitMs);
        return got;
    };
    ASSERT_TRUE(fetch(QStringLiteral("/none")));
    const qint64 plainRise = testing::riseDuring([&] { ASSERT_TRUE(fetch(QStringLiteral("/none"))); });

    server.answerPath(QStringLiteral("/endless"), {FakeMusicBrainz::shaped(GetParam().shape)});
    std::optional<Fetched> got;
    const qint64 rise = testing::riseDuring([&] { got = fetch(QStringLiteral("/endless")); });
    ASSERT_TRUE(got) << "the fetch never ended";
    EXPECT_EQ(got->outcome, Fetched::Outcome::TimedOut);
    expectLetGo("checks");
    expectBounded(rise, plainRise, "checks");
}

INSTANTIATE_TEST_SUITE_P(Shapes, EndlessHead,
                         ::testing::Values(HeadCase{"an endless status line", Shape::EndlessStatusLine},
                                           HeadCase{"an endless header", Shape::EndlessHeader},
                                           HeadCase{"endless header lines", Shape::EndlessHeaderLines}),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace rondalin
