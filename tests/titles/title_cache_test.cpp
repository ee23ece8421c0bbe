// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "titles/title_cache.h"

namespace rondalin {
namespace {

const QString kDiscId = QStringLiteral("87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-");
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

DiscText album()
{
    return {QStringLiteral("Five Tones"), QStringLiteral("The Sine Waves"),
            {{QStringLiteral("A Above"), {}}, {}, {QStringLiteral("C"), QStringLiteral("Friends")}},
            QStringLiteral("6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01"), QStringLiteral("2001")};
}

QString idNumbered(int n)
{
    return QStringLiteral("%1").arg(n, 27, 10, QLatin1Char('0')) + QLatin1Char('-');
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(TitleCache, KeepsTitlesFoundAndNotFoundForADayInAFolderOfItsOwn)
{
    QTemporaryDir home;
    TitleCache cache(home.filePath(QStringLiteral("cache/rondalin")));
    EXPECT_FALSE(cache.find(kDiscId, kNow));
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("cache"))).exists()) << "a look makes no folder";

    ASSERT_TRUE(cache.store(kDiscId, CachedTitles{album()}, kNow));
    EXPECT_EQ(modeOf(cache.folder()), 0700u);
    const std::optional<CachedTitles> found = cache.find(kDiscId, kNow.addYears(3));
    ASSERT_TRUE(found && found->text);
    EXPECT_EQ(found->text->title, "Five Tones");
    EXPECT_EQ(found->text->performer, "The Sine Waves");
    ASSERT_EQ(found->text->tracks.size(), 3u);
    EXPECT_EQ(found->text->tracks[0].title, "A Above");
    EXPECT_TRUE(found->text->tracks[1].title.isEmpty());
    EXPECT_EQ(found->text->tracks[2].performer, "Friends");
    EXPECT_EQ(found->text->releaseId, "6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01") << "its cover is found by it";
    EXPECT_EQ(found->text->year, "2001");

    const QString other = idNumbered(1);
    ASSERT_TRUE(cache.store(other, CachedTitles{}, kNow));
    const std::optional<CachedTitles> notFound = cache.find(other, kNow.addSecs(23 * 3600));
    ASSERT_TRUE(notFound);
    EXPECT_FALSE(notFound->text);
    EXPECT_FALSE(cache.find(other, kNow.addSecs(24 * 3600)));
    EXPECT_FALSE(cache.find(other, kNow.addSecs(-60))) << "a clock set back";

    cache.forget(kDiscId);
    EXPECT_FALSE(cache.find(kDiscId, kNow));
    EXPECT_TRUE(cache.find(other, kNow));
}

TEST(TitleCache, KeepsToItsBoundsOldestFirst)
{
    QTemporaryDir home;
    const auto storeAged = [](TitleCache &cache, int i) {
        if (!cache.store(idNumbered(i), CachedTitles{album()}, kNow))
            return false;
        // Files written within one second can share a time: each is made a second younger.
        QFile file(cache.folder() + QLatin1Char('/') + idNumbered(i) + QStringLiteral(".json"));
        return file.open(QIODevice::ReadWrite)
            && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(i - 10'000), QFileDevice::FileModificationTime);
    };

    TitleCache byCount(home.filePath(QStringLiteral("count")), {10, 1024 * 1024});
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(storeAged(byCount, i)) << i;
    EXPECT_EQ(QDir(byCount.folder()).entryList(QDir::Files).size(), 10);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(byCount.find(idNumbered(i), kNow).has_value(), i >= 5) << i;

    // An entry of album() takes some 200 bytes: 1000 bytes hold four of them.
    TitleCache bySize(home.filePath(QStringLiteral("size")), {1000, 1000});
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(storeAged(bySize, i)) << i;
    qint64 total = 0;
    for (const QFileInfo &file : QDir(bySize.folder()).entryInfoList(QDir::Files))
        total += file.size();
    EXPECT_LE(total, 1000);
    EXPECT_TRUE(bySize.find(idNumbered(7), kNow));
    EXPECT_FALSE(bySize.find(idNumbered(0), kNow));
}

TEST(TitleCache, WhatIsOnDiskIsOutsideInput)
{
    QTemporaryDir home;
    TitleCache cache(home.filePath(QStringLiteral("rondalin")));
    ASSERT_TRUE(cache.store(kDiscId, CachedTitles{album()}, kNow));
    const QString path = cache.folder() + QLatin1Char('/') + kDiscId + QStringLiteral(".json");
    const auto write = [&](const QByteArray &bytes) {
        QFile::remove(path);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        bool found;
    };
    const Case cases[] = {
        {"not JSON", "garbage", false},
        {"another format", R"({"format": 2, "found": true, "stored": 1, "tracks": [{"title": "T"}]})", false},
        {"found of the wrong type", R"({"format": 1, "found": "yes", "stored": 1, "tracks": [{"title": "T"}]})", false},
        {"tracks of the wrong type", R"({"format": 1, "found": true, "stored": 1, "tracks": {"title": "T"}})", false},
        {"nothing named", R"({"format": 1, "found": true, "stored": 1, "tracks": [{"title": 5}]})", false},
        {"a time past any clock", R"({"format": 1, "found": false, "stored": 1e300})", false},
        {"a time before any clock", R"({"format": 1, "found": false, "stored": -1e300})", false},
        {"titles tidied", R"({"format": 1, "found": true, "stored": 1, "tracks": [{"title": "A\u0007\tB"}]})", true},
        {"too large", R"({"format": 1, "found": true, "stored": 1, "title": ")" + QByteArray(300 * 1024, 'x') + R"("})", false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(write(c.bytes)) << c.name;
        const std::optional<CachedTitles> found = cache.find(kDiscId, kNow);
        EXPECT_EQ(found.has_value(), c.found) << c.name;
        if (found && found->text) {
            EXPECT_EQ(found->text->tracks.at(0).title, "A B") << c.name;
        }
    }

    // A link in place of an entry is not followed.
    QFile::remove(path);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("entry.json"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"format": 1, "found": true, "stored": 1, "tracks": [{"title": "Linked"}]})");
    }
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_FALSE(cache.find(kDiscId, kNow));
    // Nor is a name that is no disc id taken.
    EXPECT_FALSE(cache.store(QStringLiteral("../escape"), CachedTitles{album()}, kNow));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("escape.json"))));
}

TEST(TitleCache, AFolderThatIsNotOursIsNotUsed)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QString linked = home.filePath(QStringLiteral("rondalin"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked));
    TitleCache throughLink(linked);
    EXPECT_FALSE(throughLink.store(kDiscId, CachedTitles{album()}, kNow));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    // Open to others: made ours again before anything is written.
    const QString open = home.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    TitleCache opened(open);
    EXPECT_TRUE(opened.store(kDiscId, CachedTitles{album()}, kNow));
    EXPECT_EQ(modeOf(open), 0700u);

    EXPECT_FALSE(TitleCache(QString()).store(kDiscId, CachedTitles{album()}, kNow));
    EXPECT_FALSE(TitleCache(QStringLiteral("relative/folder")).store(kDiscId, CachedTitles{album()}, kNow));
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool writeCanary(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("canary\n") == 7;
}

TEST(TitleCache, WhateverIsAtAnEntrysNameIsReplacedAndNeverFollowed)
{
    struct Case {
        const char *name;
        // Puts something at `entry`, with `canary` the user's own file elsewhere.
        bool (*plant)(const QString &entry, const QString &canary);
    };
    const Case cases[] = {
        {"a link to a file of the user's", [](const QString &entry, const QString &canary) { return QFile::link(canary, entry); }},
        {"a link to a file not there yet",
         [](const QString &entry, const QString &canary) { return QFile::link(canary + QStringLiteral(".new"), entry); }},
        {"a hard link to a file of the user's",
         [](const QString &entry, const QString &canary) {
             return ::link(QFile::encodeName(canary).constData(), QFile::encodeName(entry).constData()) == 0;
         }},
        {"a FIFO",
         [](const QString &entry, const QString &) { return ::mkfifo(QFile::encodeName(entry).constData(), 0600) == 0; }},
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        const QString canary = home.filePath(QStringLiteral("canary"));
        ASSERT_TRUE(writeCanary(canary));
        TitleCache cache(home.filePath(QStringLiteral("rondalin")));
        ASSERT_TRUE(cache.store(idNumbered(1), CachedTitles{}, kNow)) << c.name;  // makes the folder
        const QString entry = cache.folder() + QLatin1Char('/') + kDiscId + QStringLiteral(".json");
        ASSERT_TRUE(c.plant(entry, canary)) << c.name;

        EXPECT_FALSE(cache.find(kDiscId, kNow)) << c.name;
        ASSERT_TRUE(cache.store(kDiscId, CachedTitles{album()}, kNow)) << c.name;
        const std::optional<CachedTitles> found = cache.find(kDiscId, kNow);
        EXPECT_TRUE(found && found->text && found->text->title == "Five Tones") << c.name;
        cache.forget(kDiscId);
        EXPECT_FALSE(QFileInfo::exists(entry)) << c.name;

        EXPECT_EQ(contentOf(canary), "canary\n") << c.name;
        EXPECT_FALSE(QFileInfo::exists(canary + QStringLiteral(".new"))) << c.name;
    }
}

TEST(TitleCache, WritesThatStoppedHalfwayAreClearedWhenTheFolderIsNextOpened)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("rondalin"));
    ASSERT_TRUE(TitleCache(folder).store(kDiscId, CachedTitles{album()}, kNow));
    const QString ours = folder + QStringLiteral("/.rondalin-AbCdEf123456.part");
    const QString earlier = folder + QLatin1Char('/') + kDiscId + QStringLiteral(".json.Xy12Zw");
    const QString someoneElses = folder + QStringLiteral("/notes.txt");
    for (const QString &path : {ours, earlier, someoneElses})
        ASSERT_TRUE(writeCanary(path));

    TitleCache next(folder);
    EXPECT_TRUE(next.find(kDiscId, kNow));
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_TRUE(QFileInfo::exists(someoneElses)) << "only what a write of ours left is taken away";
}

// Whoever may write the folder above the cache swaps the cache folder, again and again, with
// one of theirs that holds a link named like the entry; the cache is opened, forgotten and
// written meanwhile, as a start and a "look again" do. The other party is a thread here.
TEST(TitleCache, AFolderSwappedUnderItNeverTurnsAWriteElsewhere)
{
    QTemporaryDir home;
    const QString canary = home.filePath(QStringLiteral("canary"));
    ASSERT_TRUE(writeCanary(canary));
    const QString folder = home.filePath(QStringLiteral("cache/rondalin"));
    const QString decoy = home.filePath(QStringLiteral("cache/decoy"));
    ASSERT_TRUE(TitleCache(folder).store(idNumbered(1), CachedTitles{}, kNow));
    ASSERT_TRUE(QDir().mkdir(decoy));
    ASSERT_EQ(::chmod(QFile::encodeName(decoy).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(canary, decoy + QLatin1Char('/') + kDiscId + QStringLiteral(".json")));

    std::atomic<bool> done = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        const QByteArray a = QFile::encodeName(folder);
        const QByteArray b = QFile::encodeName(decoy);
        const QByteArray target = QFile::encodeName(canary);
        const QByteArray link = b + '/' + QFile::encodeName(kDiscId) + ".json";
        while (!done) {
            // A link taken away by a forget is put back, in whichever folder has the decoy's name.
            [[maybe_unused]] const int linked = ::symlink(target.constData(), link.constData());
            if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                ++swaps;
        }
    });
    for (int i = 0; i < 100; ++i) {
        TitleCache cache(folder);
        cache.forget(kDiscId);
        cache.store(kDiscId, CachedTitles{album()}, kNow);
    }
    done = true;
    swapper.join();
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(contentOf(canary), "canary\n");
}

}  // namespace
}  // namespace rondalin
