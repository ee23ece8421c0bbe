// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_stamp.h"

#include <chrono>
#include <cstdio>

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace rondalin {

namespace {

class FirstPaintStamp : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("rondalin-shown %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            // Standard output into a pipe is buffered in full, so without this the reader would
            // wait for the line.
            std::fflush(stdout);
            watched->removeEventFilter(this);
            // Deletion waits for the event loop because this object is still running and is used
            // again below.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void stampFirstPaint(QWidget &window)
{
    window.installEventFilter(new FirstPaintStamp(&window));
}

}  // namespace rondalin
