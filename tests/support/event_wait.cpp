// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/event_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace rondalin::testing {

void settle()
{
    QCoreApplication::sendPostedEvents();
}

void spinFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout,
               std::chrono::milliseconds step)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Looked at after done(), so even a zero timeout tests the condition once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        spinFor(step);
    }
    return true;
}

}  // namespace rondalin::testing
