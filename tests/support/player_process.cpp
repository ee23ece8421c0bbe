// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/player_process.h"

#include <cstdio>
#include <utility>

#include <signal.h>

#include "widgets/layout.h"
#include "widgets/twips.h"

namespace rondalin::testing {

namespace {

constexpr int kDpi = 96;  // the test display's resolution

QPoint centre(const TwipsRect &rect)
{
    return twipsToPixels(rect, kDpi, kDpi).center();
}

}  // namespace

QString runTool(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess tool;
    tool.start(program, args);
    // Also false when the tool could not be started. The exit code is not looked at, so a tool
    // that fails in time still has its output returned.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

PlayerProcess::~PlayerProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool PlayerProcess::start(const QString &disc)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RONDALIN_DRIVES", disc);
    return startWith(env);
}

bool PlayerProcess::startWith(QProcessEnvironment env)
{
    return startWith(std::move(env), QStringLiteral(RONDALIN_BINARY));
}

bool PlayerProcess::startWith(QProcessEnvironment env, const QString &program)
{
    env.remove("QT_QPA_PLATFORM");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this] { takeErrors(); });
    m_process.start(program, {});
    if (!m_process.waitForStarted(5000))
        return false;
    const QStringList ids =
        runTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Rondalin$"}).split('\n');
    m_window = ids.value(ids.size() - 1);
    return !m_window.isEmpty();
}

void PlayerProcess::takeErrors()
{
    const QByteArray got = m_process.readAllStandardError();
    std::fwrite(got.constData(), 1, static_cast<std::size_t>(got.size()), stderr);
    m_errors += got;
}

QStringList PlayerProcess::errorLines()
{
    takeErrors();
    return QString::fromLocal8Bit(m_errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int PlayerProcess::height() const
{
    const QString shell = runTool("xdotool", {"getwindowgeometry", "--shell", m_window});
    for (const QString &line : shell.split('\n')) {
        // The prefix is 7 characters long, so HEIGHT=480 gives 480.
        if (line.startsWith(QLatin1String("HEIGHT=")))
            return line.mid(7).toInt();
    }
    return 0;
}

void PlayerProcess::click(QPoint at)
{
    runTool("xdotool",
            {"mousemove", "--window", m_window, QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void PlayerProcess::clickToolbar(int position)
{
    click(centre(toolbarButtonRect(position)));
}

void PlayerProcess::clickTrackButton(int index)
{
    click(centre(trackButtonRect(index)));
}

void PlayerProcess::clickTransport(int index)
{
    const QRect control = twipsToPixels(kMediaControlRect, kDpi, kDpi);
    // Centre of one of six equal parts: in a width of 240, index 2 gives 5 * 240 / 12 = 100,
    // midway between 80 and 120.
    const int x = control.left() + (2 * index + 1) * control.width() / 12;
    click({x, control.center().y()});
}

bool PlayerProcess::waitForExit(int timeoutMs)
{
    // waitForFinished returns false for a process that has already ended, so the state is asked
    // first.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

void PlayerProcess::sendSignal(int signo)
{
    // Once the process has ended its id is 0, and kill would then signal the test's own process
    // group.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(m_process.processId()), signo);
}

int PlayerProcess::exitStatus() const
{
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

}  // namespace rondalin::testing
