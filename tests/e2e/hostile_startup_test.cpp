// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "disc_image_writer.h"
#include "hostile_entries.h"
#include "support/player_process.h"
#include "support/sound_server.h"

// The real program started in hostile ways: every kind of hostile image in its drive list,
// ahead of a good one; signals in the orders a session's end sends them; a FIFO for a file
// that Qt would read at start. The window must still come up and close as usual, or the
// program end at once with a status that says why.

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
    DiscImageLayout good;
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

// Whether the process `pid` has a handler for `signo`, from the caught mask in its status.
bool catches(qint64 pid, int signo)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signo - 1)) & 1u;
    }
    return false;
}

// When the signals are sent: once the window is up; as soon as the program has its handlers,
// long before its window; or before that, held back by the signal mask the program was started
// with, as a launcher may hand it down.
enum class When { WindowUp, HandlersSet, BeforeHandlers };

struct SignalOrder {
    const char *name;
    std::vector<int> sent;  // back to back
    When when;
};

// A session's end sends SIGTERM and at once SIGHUP; a user presses Ctrl+C and then kills; a
// second SIGTERM follows the first. However they come, even while the program starts, the
// program closes once, as a close of the window does, and exits with status 0.
TEST(HostileStartup, SignalsTogetherCloseThePlayerOnce)
{
    if (!testing::privateSoundServerRunning() || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a private sound server and an X display";

    QTemporaryDir dir;
    const QString cue = dir.filePath("disc.cue");
    DiscImageLayout disc;
    disc.tracks = {{75 * 10, false}, {75 * 10, false}};
    ASSERT_TRUE(writeDiscImage(cue.toStdString(), disc));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RONDALIN_DRIVES", cue);
    env.remove("QT_QPA_PLATFORM");

    const SignalOrder orders[] = {
        {"SIGTERM then SIGHUP", {SIGTERM, SIGHUP}, When::WindowUp},
        {"SIGTERM twice", {SIGTERM, SIGTERM}, When::WindowUp},
        {"SIGHUP then SIGTERM", {SIGHUP, SIGTERM}, When::WindowUp},
        {"SIGINT then SIGTERM", {SIGINT, SIGTERM}, When::WindowUp},
        {"SIGTERM during start-up", {SIGTERM}, When::HandlersSet},
        {"SIGTERM then SIGHUP during start-up", {SIGTERM, SIGHUP}, When::HandlersSet},
        {"SIGTERM then SIGHUP before the handlers", {SIGTERM, SIGHUP}, When::BeforeHandlers},
    };
    for (const SignalOrder &order : orders) {
        SCOPED_TRACE(order.name);
        if (order.when == When::WindowUp) {
            testing::PlayerProcess player;
            ASSERT_TRUE(player.startWith(env)) << "no window";
            for (int signo : order.sent)
                player.sendSignal(signo);
            ASSERT_TRUE(player.waitForExit(10000)) << "still running";
            EXPECT_EQ(player.exitStatus(), 0) << "-1: ended by a signal";
            continue;
        }
        QProcess player;
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (order.when == When::BeforeHandlers) {
            player.setChildProcessModifier([] {
                sigset_t held;
                sigemptyset(&held);
                sigaddset(&held, SIGTERM);
                sigaddset(&held, SIGHUP);
                ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
            });
        }
        player.start(QStringLiteral(RONDALIN_BINARY), {});
        ASSERT_TRUE(player.waitForStarted(5000));
        if (order.when == When::HandlersSet) {
            // Before its handlers are set the signal's default action is all there is.
            const auto deadline = std::chrono::steady_clock::now() + kHangBound;
            while (!catches(player.processId(), SIGTERM) && std::chrono::steady_clock::now() < deadline
                   && player.state() == QProcess::Running)
                std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(catches(player.processId(), SIGTERM)) << "never took SIGTERM";
        }
        for (int signo : order.sent)
            ::kill(static_cast<pid_t>(player.processId()), signo);
        const bool ended = player.waitForFinished(static_cast<int>(std::chrono::milliseconds(kHangBound).count()));
        if (!ended)
            player.kill();
        ASSERT_TRUE(ended) << "still running";
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(player.exitCode(), 0);
    }
}

// Qt reads a style sheet or a window icon named on the command line while the application is
// made: a FIFO there would hold start-up for ever. The program refuses it before Qt sees it.
TEST(HostileStartup, AFifoForAFileQtReadsEndsTheProgramAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("canary.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QStringList &arguments : {QStringList{"-stylesheet", fifo}, QStringList{"-qwindowicon", fifo}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QStringLiteral(RONDALIN_BINARY), arguments);
        ASSERT_TRUE(player.waitForStarted(5000));
        const bool ended = player.waitForFinished(static_cast<int>(std::chrono::milliseconds(kHangBound).count()));
        if (!ended)
            player.kill();
        ASSERT_TRUE(ended) << "start-up hangs on the FIFO";
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 2);
    }
}

}  // namespace
}  // namespace rondalin
