// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/monitor_recorder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QStringList>

#include "support/event_wait.h"
#include "support/sound_server.h"

namespace rondalin::testing {

MonitorRecorder::~MonitorRecorder()
{
    // A polite end comes first and a forced one after 3 s; the last wait collects the process
    // before its QProcess is destroyed.
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.terminate();
        if (!m_parec.waitForFinished(3000))
            m_parec.kill();
        m_parec.waitForFinished(3000);
    }
}

bool MonitorRecorder::start(std::chrono::milliseconds timeout, Latency latency)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    m_path = m_dir.filePath(QStringLiteral("monitor.raw"));
    QStringList args{QStringLiteral("-d"), QString::fromLatin1(kNullSinkMonitor),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                     QStringLiteral("--channels=2"), QStringLiteral("--raw")};
    if (latency == Latency::Short)
        args << QStringLiteral("--latency-msec=10");
    m_parec.start(QStringLiteral("parec"), args << m_path);
    if (!m_parec.waitForStarted(5000)) {
        m_error = QStringLiteral("parec did not start: ") + m_parec.errorString();
        return false;
    }
    // The wait also ends when parec quits, so a failure is reported at once; the state is
    // therefore checked again below.
    const bool flowing = spinUntil(
            [this] { return recordedBytes() > 0 || m_parec.state() == QProcess::NotRunning; },
            timeout);
    if (!flowing || m_parec.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("parec recorded nothing: ") + QString::fromLocal8Bit(m_parec.readAllStandardError());
        return false;
    }
    return true;
}

std::int64_t MonitorRecorder::recordedBytes() const
{
    // With an error code the call does not throw, and a file that does not exist yet counts as 0
    // bytes.
    std::error_code error;
    const auto size = std::filesystem::file_size(m_path.toStdString(), error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

QByteArray MonitorRecorder::tail(std::int64_t bytes) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Both sizes are rounded down to 4-byte frames: with 1003 bytes in the file and 10 asked for,
    // bytes 992 to 999 are returned.
    const std::int64_t size = file.size() / 4 * 4;
    const std::int64_t from = std::max<std::int64_t>(size - bytes / 4 * 4, 0);
    file.seek(from);
    return file.read(size - from);
}

QByteArray MonitorRecorder::finish()
{
    if (m_parec.state() != QProcess::NotRunning) {
        m_parec.terminate();
        m_parec.waitForFinished(5000);
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

}  // namespace rondalin::testing
