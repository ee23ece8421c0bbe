/*
 * Hands the reader whole frames pulled from the source, with one single-shot timer serving both
 * kinds of wait. A read during a rest, or one that finds no whole frame before the source is
 * exhausted, starts that timer. Its timeout, like wake(), ends the rest and emits readyRead(),
 * which prompts the next read.
 */
#include "device/audio/pcm_source_device.h"

#include <cstring>
#include <span>

namespace rondalin {

PcmSourceDevice::PcmSourceDevice(PcmSource &source, QObject *parent)
    : QIODevice(parent), m_source(source)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        m_resting = false;
        emit readyRead();
    });
    // Unbuffered, or QIODevice would read ahead and m_handedOut would count bytes the reader has
    // not yet received.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void PcmSourceDevice::restBetweenRefills(RoomProbe room, qint64 minRead, std::chrono::milliseconds rest)
{
    m_room = std::move(room);
    m_minRead = minRead;
    m_rest = rest;
}

bool PcmSourceDevice::atEnd() const
{
    return m_partialSize == 0 && m_source.exhausted();
}

qint64 PcmSourceDevice::bytesAvailable() const
{
    // The source cannot say how much is ready; while it is not exhausted, at least a frame
    // is on its way.
    return (m_source.exhausted() ? 0 : kBytesPerFrame) + QIODevice::bytesAvailable();
}

void PcmSourceDevice::cancelRetry()
{
    m_retry.stop();
    m_resting = false;
}

void PcmSourceDevice::wake()
{
    cancelRetry();
    emit readyRead();
}

qint64 PcmSourceDevice::readData(char *data, qint64 maxSize)
{
    // At least one frame is wanted past this check, so the carried tail of at most 3 bytes fits.
    const qint64 wanted = maxSize - maxSize % kBytesPerFrame;
    if (wanted <= 0)
        return 0;
    if (m_resting) {
        // Further reads during a rest must not restart the timer, which would put readyRead() off
        // again.
        if (!m_retry.isActive())
            m_retry.start(m_rest);
        return 0;
    }
    auto out = std::as_writable_bytes(std::span(data, static_cast<std::size_t>(wanted)));

    std::memcpy(out.data(), m_partial.data(), static_cast<std::size_t>(m_partialSize));
    std::size_t filled = static_cast<std::size_t>(m_partialSize);
    while (filled < out.size()) {
        const std::size_t got = m_source.pull(out.subspan(filled));
        if (got == 0)
            break;
        filled += got;
    }

    // With 4098 bytes filled, 4096 are handed out and 2 wait in m_partial.
    const std::size_t whole = filled - filled % kBytesPerFrame;
    // A part-frame at the very end of the source can never be completed; it is dropped.
    m_partialSize = m_source.exhausted() ? 0 : static_cast<int>(filled - whole);
    std::memcpy(m_partial.data(), out.data() + whole, static_cast<std::size_t>(m_partialSize));
    const auto handed = static_cast<qint64>(whole);
    if (handed > 0 && m_observer)
        m_observer(m_handedOut);
    m_handedOut += handed;

    if (handed == 0 && !m_source.exhausted())
        m_retry.start(kStarvedRetryMs);
    else if (handed > 0 && m_room && m_room() - handed < m_minRead)
        m_resting = true;
    return handed;
}

qint64 PcmSourceDevice::writeData(const char *, qint64)
{
    return -1;
}

}  // namespace rondalin
