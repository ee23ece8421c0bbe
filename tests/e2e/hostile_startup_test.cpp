#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "hostile_entries.h"
#include "support/sound_server.h"

// The real program started with every kind of hostile image in its drive list, ahead of a
// good one: the window must still come up and close as usual.

namespace rondalin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Far beyond the second start-up takes; only a hang or a spin gets near it.
constexpr auto kHangBound = 10s;

struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
};

ToolRun runTool(const QString &program, const QStringList &args)
{
    QProcess tool;
    tool.start(program, args);
    ToolRun run;
    if (!tool.waitForFinished(5000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.finished = tool.exitStatus() == QProcess::NormalExit;
    run.exitCode = tool.exitCode();
    run.out = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return run;
}

TEST(HostileStartup, WindowComesUpAndClosesWithHostileDrivesListed)
{
    if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a private sound server and an X display";

    QTemporaryDir dir;
    const fs::path at(dir.path().toStdString());
    const auto hostile = writeHostileEntries(at);
    ASSERT_TRUE(hostile);
    DiscImageSpec good;
    good.tracks = {{75, false}, {75, false}};
    ASSERT_TRUE(writeDiscImage(at / "good.cue", good));
    // A good image whose name is not UTF-8, in a folder whose name holds a quote.
    fs::create_directory(at / "say \"cheese\"");
    const fs::path latin1 = at / "say \"cheese\"" / "caf\xE9.cue";
    ASSERT_TRUE(writeDiscImage(latin1, good));

    // Handed over as bytes: QProcessEnvironment would encode the list as UTF-8.
    QByteArray drives;
    for (const fs::path &entry : *hostile)
        drives += QByteArray::fromStdString(entry.string()) + ':';
    drives += QByteArray::fromStdString(latin1.string()) + ':' + QByteArray::fromStdString((at / "good.cue").string())
              + ":/dev/zero";
    const QByteArray savedDrives = qgetenv("RONDALIN_DRIVES");
    const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
    qputenv("RONDALIN_DRIVES", drives);
    qunsetenv("QT_QPA_PLATFORM");
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start(QStringLiteral(RONDALIN_BINARY), {});
    qputenv("RONDALIN_DRIVES", savedDrives);
    qputenv("QT_QPA_PLATFORM", savedPlatform);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    struct RemoveAtEnd {
        fs::path folder;
        ~RemoveAtEnd() { fs::remove_all(folder); }
    } removeAtEnd{at / "say \"cheese\""};
    ASSERT_TRUE(player.waitForStarted(5000));

    // By class: Qt also names a hidden window of its own "Rondalin", and only the main window
    // has a class.
    QString window;
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (window.isEmpty() && std::chrono::steady_clock::now() < deadline && player.state() == QProcess::Running) {
        window = runTool("xdotool", {"search", "--onlyvisible", "--class", "^Rondalin$"}).out.section('\n', -1);
        if (window.isEmpty())
            std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(window.isEmpty()) << "no window within " << kHangBound.count() << " s";

    // A close request that arrives as the window is being mapped is now and then lost on a
    // bare X server, so it is repeated, as a user would click the close button again.
    bool closed = false;
    for (int attempt = 0; attempt < 10 && !closed; ++attempt) {
        const ToolRun close = runTool(QStringLiteral(RONDALIN_CLOSE_WINDOW), {window});
        ASSERT_TRUE(close.finished && close.exitCode == 0);
        closed = player.waitForFinished(1000);
    }
    ASSERT_TRUE(closed) << "the player did not close";
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);
}

}  // namespace
}  // namespace rondalin
