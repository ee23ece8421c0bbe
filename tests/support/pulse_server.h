// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace rondalin::testing {

// A PulseAudio server of a test's own, with the null sink of with-pulse, that the test can
// kill and start again on the same socket: a sound server going away and coming back. While
// it exists, PULSE_SERVER names its socket (whether it runs or not), so that everything the
// test starts after it, the outputs and parec, looks for this one; the old value comes back
// when it goes.
class PulseServer {
public:
    PulseServer();
    ~PulseServer();

    PulseServer(const PulseServer &) = delete;
    PulseServer &operator=(const PulseServer &) = delete;

    // Starts the server and returns once it answers.
    bool start(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Kills it at once, as a crash would.
    void kill();
    // Asks it to end (SIGTERM), as a desktop's session does, and waits until it has.
    void terminate();
    // Stops the process where it is (SIGSTOP): its socket still takes connections, but
    // nothing is answered, like a server that hangs. thaw() lets it go on.
    bool freeze();
    bool thaw();

    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
    QByteArray m_oldServer;
    bool m_hadServer = false;
    QString m_error;
};

}  // namespace rondalin::testing
