// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace rondalin::testing {

// Runs a tool to its end and returns what it printed, trimmed; empty when it did not finish
// within `timeoutMs`.
QString runTool(const QString &program, const QStringList &args, int timeoutMs = 15000);

// The real program on the X display of the environment, on a disc image listed as its only
// drive, driven by pointer clicks through xdotool. Ended when the object goes.
class PlayerProcess {
public:
    PlayerProcess() = default;
    ~PlayerProcess();

    PlayerProcess(const PlayerProcess &) = delete;
    PlayerProcess &operator=(const PlayerProcess &) = delete;

    // Starts the program and returns once its window is on the screen.
    bool start(const QString &disc);
    // The same, in `environment` (the display's platform plugin taken out of it).
    bool startWith(QProcessEnvironment environment);
    // The same for another build of the program, at `program`.
    bool startWith(QProcessEnvironment environment, const QString &program);

    // A left click at a point of the window's client area.
    void click(QPoint at);
    // The toolbar sits at the top left of the client area, so its buttons are placed there too.
    void clickToolbar(int position);
    void clickTrackButton(int index);
    // The media control's buttons share its width evenly: Prev, Next, Play, Pause, Stop, Eject.
    void clickTransport(int index);

    bool running() const { return m_process.state() == QProcess::Running; }
    // The program's process id, which the sound server names its streams by.
    qint64 pid() const { return m_process.processId(); }
    // The window's height in pixels as the X server has it, 0 when it cannot be asked.
    int height() const;
    // Waits up to `timeoutMs` for the program to end by itself.
    bool waitForExit(int timeoutMs);
    // Sends the program a signal (SIGTERM, SIGINT...).
    void sendSignal(int signo);
    // Once the program has ended: its exit status, or -1 when a signal ended it.
    int exitStatus() const;
    // The lines the program has written to standard error so far (passed on to the test's own
    // standard error as they come).
    QStringList errorLines();

private:
    void takeErrors();

    QProcess m_process;
    QByteArray m_errors;
    QString m_window;
};

}  // namespace rondalin::testing
