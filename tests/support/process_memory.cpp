// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/process_memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>

namespace rondalin::testing {

namespace {

// Starts the process's peak again from what is resident now; false where Linux does not let it.
bool resetPeak()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

}  // namespace

Memory memory()
{
    QFile file(QStringLiteral("/proc/self/status"));
    Memory memory;
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) == "VmRSS:")
            memory.residentKib = fields.value(1).toLongLong();
        else if (fields.value(0) == "VmHWM:")
            memory.peakKib = fields.value(1).toLongLong();
    }
    return memory;
}

qint64 riseDuring(const std::function<void()> &work)
{
    // What earlier work freed goes back to the system first, so that it is not reused unseen.
    malloc_trim(0);
    if (!resetPeak())
        return -1;
    const qint64 before = memory().residentKib;
    work();
    return memory().peakKib - before;
}

}  // namespace rondalin::testing
