// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace rondalin {

// SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in a terminal) ask the program to
// end as a close of the window does, so that the device is stopped and closed. The signal
// handler only writes a byte to a pipe; the window's thread reads it from the event loop and
// runs the close there.
//
// Sets the handlers up for the rest of the program's life, so that no signal finds the
// default action back while the program closes. Called first thing in main: a signal that
// comes while the program starts is kept in the pipe until the window can take it. A signal
// that the program was started with ignored (nohup) stays ignored, and one it was started with
// blocked is let through. Only the first signal asks for the close: those that follow within
// `grace` of it are dropped, since a session's end sends SIGTERM and SIGHUP together and a
// user may press Ctrl+C twice; one that comes later ends the program at once, by the signal's
// own default action, as a close that hangs should not keep it. False when the pipe or a
// handler could not be set up; the signals then keep their default action. Main thread, before
// any other thread is started; later calls do nothing.
bool installTerminationHandlers(std::chrono::milliseconds grace = std::chrono::seconds(5));

// Runs `onSignal` on the window's thread, from the event loop, for the signal the handlers
// took, also one taken before this was made. One instance at a time, on the window's thread,
// once installTerminationHandlers has been called.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignal();

    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace rondalin
