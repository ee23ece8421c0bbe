#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <QIODevice>
#include <QTimer>

#include "device/audio/audio_output.h"

namespace rondalin {

// Presents a PcmSource as the sequential, read-only QIODevice that QAudioSink pulls from.
//
// QAudioSink (Qt 6.4, PulseAudio) stops asking for data the first time a read returns 0 bytes
// and only starts again on readyRead(). The source has no signal of its own, so while it has
// nothing ready the device looks again after a short pause and announces readyRead() then;
// nothing is invented in the meantime, so every byte handed out is a byte of the source.
// Reads are whole frames only: PulseAudio refuses writes that split a frame.
class PcmSourceDevice : public QIODevice {
    Q_OBJECT

public:
    static constexpr int kStarvedRetryMs = 25;

    using RoomProbe = std::function<qint64()>;
    using HandOutObserver = std::function<void(std::int64_t handedSoFar)>;

    explicit PcmSourceDevice(PcmSource &source, QObject *parent = nullptr);

    // Has the reader rest between refills instead of topping up a little at a time: once a
    // read leaves less room than `minRead` (as `room` reports it before that read), the next
    // read gives nothing and readyRead() follows `rest` later.
    void restBetweenRefills(RoomProbe room, qint64 minRead, std::chrono::milliseconds rest);

    // Told the count handed out so far just before a read hands out more: the moments where
    // a stretch without new data ends.
    void observeHandOuts(HandOutObserver observer) { m_observer = std::move(observer); }

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

    // Bytes given to the reader so far.
    std::int64_t bytesHandedOut() const { return m_handedOut; }

    // Drops a pending readyRead(), so that a paused or stopped reader is not woken, and ends
    // a rest: the next read is served.
    void cancelRetry();
    // Ends a rest or a wait for data at once and asks the sink to read again.
    void wake();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    PcmSource &m_source;
    QTimer m_retry;
    RoomProbe m_room;
    HandOutObserver m_observer;
    qint64 m_minRead = 0;
    std::chrono::milliseconds m_rest{0};
    bool m_resting = false;
    // The tail of a pull that ended inside a frame, given out first on the next read.
    std::array<std::byte, kBytesPerFrame> m_partial{};
    int m_partialSize = 0;
    std::int64_t m_handedOut = 0;
};

}  // namespace rondalin
