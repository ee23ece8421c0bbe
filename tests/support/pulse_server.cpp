// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/pulse_server.h"

#include <signal.h>

#include <chrono>

#include <QFileInfo>
#include <QProcessEnvironment>

#include "support/sound_server.h"

namespace rondalin::testing {

namespace {

// A zero exit code from pactl info means that the server accepted the connection and replied.
bool serverAnswers()
{
    QProcess pactl;
    pactl.setStandardOutputFile(QProcess::nullDevice());
    pactl.setStandardErrorFile(QProcess::nullDevice());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

}  // namespace

PulseServer::PulseServer()
{
    // Kept apart from the value, because qgetenv returns empty bytes both for an unset variable
    // and for an empty one.
    m_hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    m_oldServer = qgetenv("PULSE_SERVER");
    m_socket = m_dir.filePath(QStringLiteral("native"));
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:") + m_socket.toLocal8Bit());
}

PulseServer::~PulseServer()
{
    kill();
    if (m_hadServer)
        qputenv("PULSE_SERVER", m_oldServer);
    else
        qunsetenv("PULSE_SERVER");
}

bool PulseServer::start(std::chrono::milliseconds timeout)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    // Its own runtime and state folders, so that it never meets with-pulse's server.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
    // Off every session bus: a desktop's own PulseAudio holds org.PulseAudio1 there, and a
    // server that finds the name taken ends at once.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-session-bus")));
    m_daemon.setProcessEnvironment(env);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"),
                    QStringLiteral("--log-target=file:") + m_dir.filePath(QStringLiteral("pulse.log")),
                    QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(m_socket),
                    QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=%1 rate=44100 channels=2").arg(QString::fromLatin1(kNullSink))});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("pulseaudio did not start: ") + m_daemon.errorString();
        return false;
    }
    // Waits without running the event loop, so that nothing of the test's (an output looking
    // for a server) reaches the server before start() returns and the test is ready for it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool up = false;
    while (!up && std::chrono::steady_clock::now() < deadline) {
        if (m_daemon.waitForFinished(20))
            break;
        up = QFileInfo::exists(m_socket) && serverAnswers();
    }
    if (!up) {
        m_error = QStringLiteral("pulseaudio did not answer");
        return false;
    }
    return true;
}

// SIGSTOP cannot be caught, so the server stops answering while its connections stay open. The id
// is 0 when no daemon runs, and signalling 0 would stop the test's own process group.
bool PulseServer::freeze()
{
    const qint64 pid = m_daemon.processId();
    return pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0;
}

bool PulseServer::thaw()
{
    const qint64 pid = m_daemon.processId();
    return pid > 0 && ::kill(pid_t(pid), SIGCONT) == 0;
}

void PulseServer::terminate()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        kill();
}

void PulseServer::kill()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // SIGKILL also ends a frozen server, whereas SIGTERM would stay pending until it was thawed.
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

}  // namespace rondalin::testing
