// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_musicbrainz.h"
#include "support/test_images.h"
#include "titles/online/cover_art.h"

namespace rondalin {
namespace {

using testing::FakeMusicBrainz;

const QString kRelease = QStringLiteral("6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01");
const QString kCoverPath = QStringLiteral("/release/") + kRelease + QStringLiteral("/front-250");

QByteArray jpeg(qsizetype size = 0)
{
    return testing::jpegImage(64, size);
}

QByteArray png()
{
    return testing::pngImage();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct CoverArtTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The archive at the local server, its covers kept in the test's own folder.
    CoverArtOptions options() const
    {
        CoverArtOptions options;
        options.base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        options.userAgent = "Rondalin/test";
        return options;
    }
    QString folder() const { return home.filePath(QStringLiteral("cache/rondalin/covers")); }
    // Shows the release's cover and waits until its request, if any, has ended.
    static void showAndWait(CoverArt &cover, const QString &release = kRelease)
    {
        cover.show(release);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cover.asking(); }, 10000));
    }
    QStringList kept() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    FakeMusicBrainz server;
    QTemporaryDir home;
};

// A JPEG or a PNG, judged by its bytes whatever the server calls it, is kept beside the titles
// and shown; sent on within the archive's own server it is followed.
TEST_F(CoverArtTest, AJpegOrPngIsKeptAndShown)
{
    struct Case {
        const char *name;
        QList<FakeMusicBrainz::Answer> answers;
        QByteArray image;
        const char *ending;
    };
    const QString elsewhere = QStringLiteral("/images/front.jpg");
    const QByteArray location = QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(elsewhere).toLatin1();
    const Case cases[] = {
        {"a JPEG", {FakeMusicBrainz::json(jpeg())}, jpeg(), ".jpg"},
        {"a PNG", {FakeMusicBrainz::json(png())}, png(), ".png"},
        {"a JPEG of exactly the cap", {FakeMusicBrainz::json(jpeg(CoverCache::kMaxCoverBytes))},
         jpeg(CoverCache::kMaxCoverBytes), ".jpg"},
        {"sent on within the server", {FakeMusicBrainz::redirect(location)}, jpeg(), ".jpg"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        server.answerPath(kCoverPath, c.answers);
        server.answerPath(elsewhere, {FakeMusicBrainz::json(jpeg())});
        CoverArt cover(options(), dir.filePath(QStringLiteral("covers")));
        showAndWait(cover);
        const QString expected = dir.filePath(QStringLiteral("covers/")) + kRelease + QLatin1String(c.ending);
        EXPECT_EQ(fileBytes(expected), c.image) << c.name;
        EXPECT_TRUE(cover.file().startsWith(QStringLiteral("/proc/%1/fd/").arg(QCoreApplication::applicationPid())))
            << c.name;
        EXPECT_EQ(fileBytes(cover.file()), c.image) << c.name;
    }
    EXPECT_EQ(server.requests().size(), 5);
    EXPECT_EQ(server.requests().constFirst().userAgent, "Rondalin/test");

    // The next run finds it kept and asks nothing.
    CoverArt again(options(), folder());
    server.answerPath(kCoverPath, {FakeMusicBrainz::json(jpeg())});
    showAndWait(again);
    const qsizetype asked = server.requests().size();
    CoverArt third(options(), folder());
    third.show(kRelease);
    EXPECT_FALSE(third.asking());
    EXPECT_EQ(fileBytes(third.file()), fileBytes(again.file()));
    EXPECT_EQ(server.requests().size(), asked);
}

// What is not a cover of ours is never kept nor shown: too large (said so, or found so as it
// arrives, chunked or not), of another type, a picture declaring a size past all reason or one
// that does not decode whole, an error, or sent on to another scheme or host.
TEST_F(CoverArtTest, WhatIsNotACoverIsRefused)
{
    const QByteArray port = QByteArray::number(server.port());
    FakeMusicBrainz::Answer tooLargeSaid = FakeMusicBrainz::json(jpeg(CoverCache::kMaxCoverBytes + 1));
    struct Case {
        const char *name;
        FakeMusicBrainz::Answer answer;
    };
    const Case cases[] = {
        {"one byte too large", tooLargeSaid},
        {"too large without a length", FakeMusicBrainz::unsized(jpeg(CoverCache::kMaxCoverBytes + 1))},
        {"endless", FakeMusicBrainz::endless(false)},
        {"endless in chunks", FakeMusicBrainz::endless(true)},
        {"a GIF", FakeMusicBrainz::json("GIF89a" + QByteArray(500, 'g'))},
        {"the start of a JPEG only", FakeMusicBrainz::json(QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10) + QByteArray(2000, 'j'))},
        {"a PNG declaring 50000 x 50000", FakeMusicBrainz::json(testing::pngDeclaring(50000, 50000))},
        {"a JPEG declaring 65500 x 65500", FakeMusicBrainz::json(testing::jpegDeclaring(65500, 65500))},
        {"a PNG just past the largest side", FakeMusicBrainz::json(testing::pngDeclaring(kMaxCoverSide + 1, 64))},
        {"a PNG cut short", FakeMusicBrainz::json(png().first(png().size() / 2))},
        {"a JPEG cut short", FakeMusicBrainz::json(testing::jpegImage(256).chopped(200))},
        {"a web page", FakeMusicBrainz::json("<html><body>Not here</body></html>")},
        {"empty", FakeMusicBrainz::json({})},
        {"not found", FakeMusicBrainz::status(404)},
        {"a JPEG under an error", {500, jpeg(), {}, true}},
        {"sent on to https", FakeMusicBrainz::redirect("https://127.0.0.1:" + port + "/front.jpg")},
        {"sent on to ftp", FakeMusicBrainz::redirect("ftp://127.0.0.1:" + port + "/front.jpg")},
        {"sent on to a file", FakeMusicBrainz::redirect("file:///etc/hostname")},
        {"sent on to another host", FakeMusicBrainz::redirect("http://localhost:" + port + "/front.jpg")},
        {"sent on to archive.org by http", FakeMusicBrainz::redirect("http://archive.org/front.jpg")},
        {"sent on forever", FakeMusicBrainz::redirect("http://127.0.0.1:" + port + kCoverPath.toLatin1())},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        server.answerPath(kCoverPath, {c.answer});
        server.answerPath(QStringLiteral("/front.jpg"), {FakeMusicBrainz::json(jpeg())});
        const qsizetype before = server.requests().size();
        const qint64 bytesBefore = server.bytesTaken();
        CoverArt cover(options(), dir.filePath(QStringLiteral("covers")));
        showAndWait(cover);
        EXPECT_TRUE(cover.file().isEmpty()) << c.name;
        EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("covers"))).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.name;
        // Nothing is asked where the reply was sent, but within the server; a loop ends at the
        // limit, one request a hop.
        EXPECT_LE(server.requests().size() - before, 1 + options().maxRedirects) << c.name;
        EXPECT_TRUE(std::none_of(server.requests().begin() + before, server.requests().end(),
                                 [](const FakeMusicBrainz::Request &r) { return r.path == "/front.jpg"; }))
            << c.name;
        // The cap holds while the answer arrives: a little over it is taken, with Qt's buffers.
        EXPECT_LT(server.bytesTaken() - bytesBefore, 8 * CoverCache::kMaxCoverBytes) << c.name;
    }
}

// The archive sends a cover on, to its download address and from there to a storage host: each
// hop is asked once, and a chain up to the limit brings the cover home; one hop more, or a loop,
// ends the request at the limit with nothing kept.
TEST_F(CoverArtTest, RedirectsAreFollowedOneRequestAHopUpToTheLimit)
{
    const QByteArray origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port()).toLatin1();
    const auto hop = [&](int n) { return QStringLiteral("/hop/%1").arg(n); };
    struct Case {
        const char *name;
        int hops;        // redirects before the image
        bool loops;      // the last hop sends the request back to the first
        bool kept;
    };
    const Case cases[] = {
        {"once", 1, false, true},
        {"twice, as the archive does", 2, false, true},
        {"up to the limit", options().maxRedirects, false, true},
        {"one past the limit", options().maxRedirects + 1, false, false},
        {"round in a loop", 2, true, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        server.answerPath(kCoverPath, {FakeMusicBrainz::redirect(origin + hop(1).toLatin1())});
        for (int n = 1; n < c.hops; ++n)
            server.answerPath(hop(n), {FakeMusicBrainz::redirect(origin + hop(n + 1).toLatin1())});
        server.answerPath(hop(c.hops), {c.loops ? FakeMusicBrainz::redirect(origin + kCoverPath.toLatin1())
                                                : FakeMusicBrainz::json(jpeg())});
        const qsizetype before = server.requests().size();
        CoverArt cover(options(), dir.filePath(QStringLiteral("covers")));
        showAndWait(cover);
        EXPECT_EQ(!cover.file().isEmpty(), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(fileBytes(cover.file()), jpeg()) << c.name;
        }
        const qsizetype asked = server.requests().size() - before;
        EXPECT_EQ(asked, c.kept ? c.hops + 1 : options().maxRedirects + 1) << c.name << ": one request a hop";
    }
}

// What the cover is shown as is a copy the player holds: the cache's folder renamed and a link
// to another folder put in its place while it runs, and the file there rewritten, the cover
// shown is still the one that came, and the next one shown is read through the folder held.
TEST_F(CoverArtTest, TheCoverShownIsACopyThePlayerHolds)
{
    server.answerPath(kCoverPath, {FakeMusicBrainz::json(jpeg())});
    CoverArt cover(options(), folder());
    showAndWait(cover);
    const QString shown = cover.file();
    ASSERT_EQ(fileBytes(shown), jpeg());

    const QString moved = home.filePath(QStringLiteral("moved"));
    const QString other = home.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile planted(other + QLatin1Char('/') + kRelease + QStringLiteral(".jpg"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly) && planted.write(png()) > 0);
    planted.close();
    ASSERT_TRUE(QDir().rename(folder(), moved));
    ASSERT_TRUE(QFile::link(other, folder()));
    QFile rewritten(moved + QLatin1Char('/') + kRelease + QStringLiteral(".jpg"));
    ASSERT_TRUE(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate) && rewritten.write("changed") > 0);
    rewritten.close();

    EXPECT_EQ(cover.file(), shown);
    EXPECT_EQ(fileBytes(shown), jpeg()) << "the copy shown followed what happened to the folder";
    QFile held(shown);
    EXPECT_FALSE(held.open(QIODevice::WriteOnly)) << "the copy shown can be changed";
}

// A picture is judged by what its header declares before anything is decoded, then decoded whole.
TEST(SaneCover, OnlyAPictureOfSaneSizeThatDecodesWholeIsACover)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool sane;
    } rows[] = {
        {"a JPEG", jpeg(), true},
        {"a PNG", png(), true},
        {"a JPEG padded to the cap", jpeg(CoverCache::kMaxCoverBytes), true},
        {"a PNG declaring 50000 x 50000", testing::pngDeclaring(50000, 50000), false},
        {"a JPEG declaring 65500 x 65500", testing::jpegDeclaring(65500, 65500), false},
        {"a PNG one pixel too tall", testing::pngDeclaring(64, kMaxCoverSide + 1), false},
        {"a PNG cut short", png().first(png().size() - 20), false},
        {"a JPEG cut short", testing::jpegImage(256).chopped(200), false},
        {"a PNG's signature only", QByteArray("\x89PNG\r\n\x1a\n", 8), false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(isSaneCover(row.bytes), row.sane) << row.name;
}

// One request a release and run: a release without a cover is not asked for again when its
// disc comes back, and another release's cover replaces the one shown.
TEST_F(CoverArtTest, EachReleaseIsAskedForOnceARun)
{
    const QString other = QStringLiteral("0c6ab8a1-3a6d-4a43-9d4c-2f4a7e1f0b11");
    server.answerPath(QStringLiteral("/release/") + other + QStringLiteral("/front-250"), {FakeMusicBrainz::json(png())});
    CoverArt cover(options(), folder());
    showAndWait(cover);  // no cover at the server: a 404
    EXPECT_TRUE(cover.file().isEmpty());
    showAndWait(cover, other);
    EXPECT_EQ(fileBytes(cover.file()), png());
    showAndWait(cover, {});
    EXPECT_TRUE(cover.file().isEmpty());
    showAndWait(cover);
    EXPECT_EQ(server.requests().size(), 2);

    // Only an id of MusicBrainz's shape is ever asked for.
    showAndWait(cover, QStringLiteral("../../ws/2/discid/x"));
    EXPECT_EQ(server.requests().size(), 2);
}

// A release's cover forgotten, as its titles are looked up again, leaves the cache and is asked
// of the archive afresh when the release is shown again.
TEST_F(CoverArtTest, AForgottenCoverIsAskedForAgain)
{
    server.answerPath(QStringLiteral("/release/") + kRelease + QStringLiteral("/front-250"), {FakeMusicBrainz::json(png())});
    CoverArt cover(options(), folder());
    showAndWait(cover);
    ASSERT_FALSE(cover.file().isEmpty());
    ASSERT_EQ(kept().size(), 1);

    cover.forget(kRelease);
    EXPECT_TRUE(cover.file().isEmpty());
    EXPECT_TRUE(kept().isEmpty());
    showAndWait(cover);
    EXPECT_FALSE(cover.file().isEmpty());
    EXPECT_EQ(server.requests().size(), 2);
}

// What sits in the cache is outside input: only a regular file of ours under the cap that is
// the image its name says is shown; the folder is the user's alone.
TEST(CoverCacheTest, WhatIsOnDiskIsShownOnlyAsTheImageItsNameSays)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("covers"));
    CoverCache cache(folder);
    EXPECT_FALSE(cache.find(kRelease));
    EXPECT_FALSE(QDir(folder).exists()) << "a look makes no folder";
    const std::optional<QString> stored = cache.store(kRelease, jpeg());
    ASSERT_TRUE(stored);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(cache.find(kRelease), stored);
    EXPECT_FALSE(cache.store(kRelease, "GIF89a")) << "nothing but a JPEG or PNG is kept";
    EXPECT_FALSE(cache.store(QStringLiteral("../x"), jpeg()));

    const QString file = folder + QLatin1Char('/') + kRelease + QStringLiteral(".jpg");
    const auto plant = [&](const QByteArray &bytes) {
        QFile::remove(file);
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a PNG under a JPEG's name", png()},
        {"a web page", "<html></html>"},
        {"too large", jpeg(CoverCache::kMaxCoverBytes + 1)},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(plant(c.bytes)) << c.name;
        EXPECT_FALSE(CoverCache(folder).find(kRelease)) << c.name;
    }
    QFile::remove(file);
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere.jpg"));
    QFile out(elsewhere);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(jpeg()) > 0);
    out.close();
    ASSERT_TRUE(QFile::link(elsewhere, file));
    EXPECT_FALSE(CoverCache(folder).find(kRelease)) << "a link is never followed";
}

// Past its bounds the cache lets the oldest covers go first.
TEST(CoverCacheTest, KeepsToItsBoundsOldestFirst)
{
    QTemporaryDir home;
    CoverCache cache(home.filePath(QStringLiteral("covers")));
    const auto id = [](int n) { return QStringLiteral("%1-0000-4000-8000-000000000000").arg(n, 8, 16, QLatin1Char('0')); };
    for (int n = 0; n <= CoverCache::kMaxCovers; ++n)
        ASSERT_TRUE(cache.store(id(n), jpeg(200))) << n;
    EXPECT_EQ(QDir(cache.folder()).entryList(QDir::Files).size(), CoverCache::kMaxCovers);
    EXPECT_FALSE(cache.find(id(0)));
    EXPECT_TRUE(cache.find(id(1)));
    EXPECT_TRUE(cache.find(id(CoverCache::kMaxCovers)));
}

// Without an address, none is asked for; the player's own options name the archive by https.
TEST(CoverArtOptionsTest, TheArchiveIsAskedByHttpsAndSendsOnOnlyToItsOwnHosts)
{
    const QUrl archive(QStringLiteral("https://coverartarchive.org/"));
    EXPECT_EQ(coverUrl(archive, kRelease).toString(), "https://coverartarchive.org/release/" + kRelease + "/front-250");
    struct Case {
        const char *to;
        bool allowed;
    };
    const Case cases[] = {
        {"https://coverartarchive.org/release/x/1-250.jpg", true},
        {"https://archive.org/download/mbid-x/mbid-x-1_thumb250.jpg", true},
        {"https://ia800505.us.archive.org/9/items/mbid-x/mbid-x-1_thumb250.jpg", true},
        {"http://archive.org/download/mbid-x/front.jpg", false},
        {"https://archive.org:8443/download/front.jpg", false},
        {"https://notarchive.org/front.jpg", false},
        {"https://archive.org.example.com/front.jpg", false},
        {"https://user@archive.org/front.jpg", false},
        {"ftp://archive.org/front.jpg", false},
        {"file:///etc/passwd", false},
        {"data:image/png;base64,AAAA", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coverRedirectAllowed(archive, QUrl(QString::fromLatin1(c.to))), c.allowed) << c.to;

    QTemporaryDir dir;
    CoverArt none(CoverArtOptions{}, dir.path());
    none.show(kRelease);
    EXPECT_FALSE(none.asking());
    EXPECT_TRUE(none.file().isEmpty());
}

}  // namespace
}  // namespace rondalin
