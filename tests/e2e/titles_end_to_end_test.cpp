// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/fake_musicbrainz.h"
#include "support/player_process.h"
#include "support/sound_server.h"
#include "support/test_images.h"
#include "titles/musicbrainz_reply.h"

// The real program with titles looked up at a local server that answers as MusicBrainz does:
// off, it sends nothing and writes nothing; on, titles reach the desktop over MPRIS and the
// next start finds them in the cache, and an answer without end costs it no more memory than a
// disc the server does not know.

namespace rondalin {
namespace {

using namespace std::chrono_literals;
using testing::FakeMusicBrainz;
using testing::runTool;

// The sanitizers keep what is freed for a while, so only a plain build's memory tells.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryTells = false;
#else
constexpr bool kMemoryTells = true;
#endif

// Tracks of 61 to 65 seconds, which MusicBrainz knows as the fixture's disc.
const QString kDiscId = QStringLiteral("87y1Y2gnpqQ.kuKkhH8Q8k2DxJU-");
// The fixture's release, and a JPEG for its front cover.
const QString kRelease = QStringLiteral("6f1e4c9e-7d6e-4a8b-8d55-3f7b1c2a9e01");
const QByteArray &coverImage()
{
    static const QByteArray image = testing::jpegImage();
    return image;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Closes the player's window as a window manager's close button does; true once it ended. The
// window is found by its class: Qt also names a hidden window of its own "Rondalin". A request
// that arrives as the window is mapped is now and then lost on a bare X server: it is repeated.
bool closeWindow(testing::PlayerProcess &player)
{
    const QString window = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                               QStringLiteral("--class"), QStringLiteral("^Rondalin$")})
                               .section(QLatin1Char('\n'), -1);
    if (window.isEmpty())
        return false;
    for (int attempt = 0; attempt < 10 && player.running(); ++attempt) {
        runTool(QStringLiteral(RONDALIN_CLOSE_WINDOW), {window});
        player.waitForExit(1000);
    }
    return !player.running();
}

class TitlesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs a private sound server and X display";
        ASSERT_TRUE(m_dir.isValid());
        DiscImageLayout disc;
        for (int i = 1; i <= 5; ++i)
            disc.tracks.push_back(TrackLayout{(60 + i) * 75, false});
        ASSERT_TRUE(writeDiscImage(cue().toStdString(), disc));
        ASSERT_TRUE(QDir().mkpath(configHome()) && QDir().mkpath(cacheHome()));
        ASSERT_TRUE(server.listen());
        server.answer(kDiscId, {FakeMusicBrainz::json(testing::titlesFixture(QStringLiteral("five-tones.json")))});
        server.answerPath(QStringLiteral("/release/") + kRelease + QStringLiteral("/front-250"),
                          {FakeMusicBrainz::json(coverImage())});
    }

    QString cue() const { return m_dir.filePath(QStringLiteral("tones.cue")); }
    QString configHome() const { return m_dir.filePath(QStringLiteral("config")); }
    QString cacheHome() const { return m_dir.filePath(QStringLiteral("cache")); }
    QString probeLog() const { return m_dir.filePath(QStringLiteral("probe.log")); }

    void turnLookupsOn() const
    {
        QFile settings(configHome() + QStringLiteral("/rondalin/rondalin.conf"));
        ASSERT_TRUE(QDir().mkpath(configHome() + QStringLiteral("/rondalin")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[titles]\nlookUpOnline=true\n");
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RONDALIN_DRIVES"), cue());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome());
        env.insert(QStringLiteral("RONDALIN_MUSICBRAINZ_URL"), server.baseUrl());
        // The same server stands in for the Cover Art Archive.
        env.insert(QStringLiteral("RONDALIN_COVER_ART_URL"), QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));
        return env;
    }

    FakeMusicBrainz server;

private:
    QTemporaryDir m_dir;
};

TEST_F(TitlesEndToEnd, OffItOpensNoNetworkSocketAndWritesNoFile)
{
    const QString log = probeLog();
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RONDALIN_IO_PROBE_PRELOAD));
    env.insert(QStringLiteral("RONDALIN_IO_PROBE_LOG"), log);
    {
        testing::PlayerProcess player;
        ASSERT_TRUE(player.startWith(env));
        // It plays by itself within a second; a few seconds of playing, the window's menu opened
        // and closed again, and the window closed as the user closes it.
        testing::spinFor(2500ms);
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+F10")});
        testing::spinFor(300ms);
        runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        testing::spinFor(500ms);
        ASSERT_TRUE(player.running());
        EXPECT_TRUE(closeWindow(player));
        // Nor does it say a word of a lookup.
        const QStringList said = player.errorLines().filter(QStringLiteral("MusicBrainz"));
        EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
    }

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << "the probe logged nothing: was it preloaded?";
    // Allowed: the display's, the sound server's and the session bus's sockets, all local
    // ones; the sound server's client library's cookie, which it keeps in its own folder; and
    // the checked copy of the image's cue sheet that libcdio reads, in a private folder of
    // the runtime folder, made and removed by the drive code for disc images only.
    const QString pulseFolder = configHome() + QStringLiteral("/pulse");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const auto under = [](const QString &path, const QString &folder) {
        return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
    };
    QStringList offending;
    for (const QString &line : lines) {
        const QString path = line.section(QLatin1Char(' '), 1);
        const bool local = line == QLatin1String("socket unix") || line.startsWith(QLatin1String("connect unix "));
        const bool device = line.startsWith(QLatin1String("write /dev/"));
        const bool soundServer = under(path, pulseFolder);
        const bool checkedSheet = (line.startsWith(QLatin1String("mkdir ")) && path == runtime)
            || under(path, runtime + QStringLiteral("/rondalin-")) || path.startsWith(runtime + QStringLiteral("/rondalin-"));
        if (!local && !device && !soundServer && !checkedSheet)
            offending << line;
    }
    EXPECT_TRUE(offending.isEmpty()) << offending.join(QLatin1Char('\n')).toStdString() << "\n--- all:\n"
                                     << lines.join(QLatin1Char('\n')).toStdString();
    // Neither the titles nor a cover were asked for.
    EXPECT_TRUE(server.requests().isEmpty());
    QStringList configFiles = filesUnder(configHome());
    configFiles.removeIf([&](const QString &path) { return under(path, pulseFolder); });
    EXPECT_TRUE(configFiles.isEmpty()) << configFiles.join(' ').toStdString();
    EXPECT_TRUE(filesUnder(cacheHome()).isEmpty()) << filesUnder(cacheHome()).join(' ').toStdString();
}

TEST_F(TitlesEndToEnd, OnTitlesReachTheDesktopAndTheNextStartFindsThemWithTheServerGone)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || QStandardPaths::findExecutable("playerctl").isEmpty())
        GTEST_SKIP() << "needs a private session bus and playerctl";
    turnLookupsOn();
    const auto metadata = [] {
        return runTool(QStringLiteral("playerctl"),
                       {QStringLiteral("--player=rondalin"), QStringLiteral("metadata"), QStringLiteral("--format"),
                        QStringLiteral("{{xesam:trackNumber}}|{{xesam:title}}|{{xesam:artist}}|{{xesam:album}}")},
                       5000);
    };
    const QString expected = QStringLiteral("1|A Above|The Sine Waves|Five Tones");
    // The release's front cover, kept beside the titles.
    const QString coverFile = cacheHome() + QStringLiteral("/rondalin/covers/") + kRelease + QStringLiteral(".jpg");
    const auto artUrl = [] {
        return runTool(QStringLiteral("playerctl"),
                       {QStringLiteral("--player=rondalin"), QStringLiteral("metadata"), QStringLiteral("mpris:artUrl")}, 5000);
    };
    // Named as a copy the player holds, which reads as the cover that came.
    const auto artIsTheCover = [&] {
        const QUrl url(artUrl());
        if (!url.isLocalFile() || !url.toLocalFile().startsWith(QStringLiteral("/proc/")))
            return false;
        QFile art(url.toLocalFile());
        return art.open(QIODevice::ReadOnly) && art.readAll() == coverImage();
    };
    {
        testing::PlayerProcess player;
        ASSERT_TRUE(player.startWith(environment()));
        EXPECT_TRUE(testing::spinUntil([&] { return metadata() == expected; }, 20s, 100ms)) << metadata().toStdString();
        EXPECT_TRUE(testing::spinUntil(artIsTheCover, 10s, 100ms)) << artUrl().toStdString();
        // The titles, then one request for the cover.
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_TRUE(server.requests()[0].userAgent.startsWith("Rondalin/"));
        EXPECT_EQ(server.requests()[1].path, "/release/" + kRelease.toLatin1() + "/front-250");
        EXPECT_TRUE(server.requests()[1].userAgent.startsWith("Rondalin/"));
        // What the lookup did is said once, however long the player runs.
        testing::spinFor(1500ms);
        EXPECT_EQ(player.errorLines().count(QStringLiteral("rondalin: Titles found at MusicBrainz.")), 1)
            << player.errorLines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(QFile::exists(cacheHome() + QStringLiteral("/rondalin/") + kDiscId + QStringLiteral(".json")));
    QFile cover(coverFile);
    ASSERT_TRUE(cover.open(QIODevice::ReadOnly));
    EXPECT_EQ(cover.readAll(), coverImage());

    server.close();
    testing::PlayerProcess player;
    ASSERT_TRUE(player.startWith(environment()));
    EXPECT_TRUE(testing::spinUntil([&] { return metadata() == expected; }, 20s, 100ms)) << metadata().toStdString();
    EXPECT_TRUE(testing::spinUntil(artIsTheCover, 10s, 100ms)) << artUrl().toStdString();
    EXPECT_EQ(server.requests().size(), 2);
    testing::spinFor(1500ms);
    EXPECT_EQ(player.errorLines().count(QStringLiteral("rondalin: Titles found in the cache of earlier lookups.")), 1)
        << player.errorLines().join(QLatin1Char('\n')).toStdString();
}

// The peak of a process's resident memory, in KiB, from its /proc status.
qint64 peakMemoryKib(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

TEST_F(TitlesEndToEnd, AnAnswerWithoutEndCostsThePlayerNoMoreMemoryThanAnUnknownDisc)
{
    turnLookupsOn();
    // The player's peak once its lookup is over, the disc unknown to the server or its answer
    // endless; the cache is emptied between the two, so that both ask.
    const auto peakAfterLookup = [&](const FakeMusicBrainz::Answer &answer) -> qint64 {
        server.answer(kDiscId, {answer});
        const qsizetype asked = server.requests().size();
        EXPECT_TRUE(QDir(cacheHome()).removeRecursively() && QDir().mkpath(cacheHome()));
        testing::PlayerProcess player;
        if (!player.startWith(environment()))
            return -1;
        EXPECT_TRUE(testing::spinUntil([&] { return server.requests().size() > asked; }, 20s, 20ms));
        testing::spinFor(1500ms);
        const qint64 peak = peakMemoryKib(player.pid());
        EXPECT_TRUE(closeWindow(player));
        return peak;
    };
    const qint64 plain = peakAfterLookup(FakeMusicBrainz::status(404));
    const qint64 takenBefore = server.bytesTaken();
    const qint64 endless = peakAfterLookup(FakeMusicBrainz::endless(true));
    ASSERT_GT(plain, 0);
    ASSERT_GT(endless, 0);
    // The client read past its cap, so it saw the answer's size before it stopped.
    EXPECT_GT(server.bytesTaken() - takenBefore, kMaxReplyBytes);
    if (kMemoryTells) {
        EXPECT_LT(endless, plain + 5 * 1024) << "peak " << endless << " KiB against " << plain << " KiB";
    }
}

}  // namespace
}  // namespace rondalin
