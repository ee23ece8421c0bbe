// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace rondalin::testing {

// Records what the private server's null sink plays, with parec on its monitor, into a file
// as raw 44.1 kHz 16-bit stereo, so that a test can hear what was played and, from the
// file's growth, when.
class MonitorRecorder {
public:
    MonitorRecorder() = default;
    ~MonitorRecorder();

    MonitorRecorder(const MonitorRecorder &) = delete;
    MonitorRecorder &operator=(const MonitorRecorder &) = delete;

    // How the recording stream sits on the sink. Short asks for 10 ms fragments, so that the
    // file grows in step with what the sink plays; the sink then plays at a short latency too.
    // AsADesktop asks nothing, as a desktop with only the player sounding leaves it: the sink
    // runs at its longest latency and takes its inputs in blocks of about two seconds, and
    // the file grows in such blocks.
    enum class Latency { Short, AsADesktop };

    // Starts recording and returns once sound arrives. A freshly started null sink can take
    // a couple of seconds before it delivers anything, and whatever plays before then is
    // neither recorded nor, from the stream's side, played.
    bool start(std::chrono::milliseconds timeout = std::chrono::seconds(10), Latency latency = Latency::Short);

    // Bytes recorded so far: grows with the sink's clock, a few milliseconds behind.
    std::int64_t recordedBytes() const;

    // The last `bytes` recorded (fewer at the start), whole stereo frames only: what the
    // sink is playing about now.
    QByteArray tail(std::int64_t bytes) const;

    // Stops parec and returns everything it recorded.
    QByteArray finish();

    QString errorText() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QProcess m_parec;
    QString m_error;
};

}  // namespace rondalin::testing
