#pragma once

#include <functional>
#include <memory>

#include <QObject>

class QSocketNotifier;

namespace rondalin {

// SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C in a terminal) ask the program to
// end as a close of the window does, so that the device is stopped and closed. The signal
// handler only writes a byte to a pipe; the window's thread reads it from the event loop and
// runs `onSignal` there. A second signal while the first is being handled ends the program
// at once, by the signal's own default action. One instance at a time, on the window's thread.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // False when the pipe or the handlers could not be set up; the signals then keep their
    // default action.
    bool installed() const { return m_installed; }

private:
    void readSignal();

    std::function<void()> m_onSignal;
    int m_readFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};

}  // namespace rondalin
