#include "device/playback_engine.h"

#include <algorithm>

namespace rondalin {

PlaybackEngine::PlaybackEngine(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments,
                               EngineTuning tuning)
    : m_drive(std::move(drive)),
      m_segments(std::move(segments)),
      m_tuning(tuning),
      m_ring(static_cast<std::size_t>(std::max(tuning.bufferSectors, 1)) * kBytesPerSector)
{
    m_tuning.chunkSectors = std::clamp(m_tuning.chunkSectors, 1, std::max(m_tuning.bufferSectors, 1));
    std::erase_if(m_segments, [](const PlaySegment &s) { return s.endLsn <= s.firstLsn; });
    for (const PlaySegment &s : m_segments)
        m_totalBytes += std::int64_t{s.endLsn - s.firstLsn} * kBytesPerSector;
}

void PlaybackEngine::cancel()
{
    m_cancelled.store(true, std::memory_order_release);
    m_ring.wakeAll();
}

std::size_t PlaybackEngine::pull(std::span<std::byte> out)
{
    return m_ring.read(out);
}

bool PlaybackEngine::exhausted() const
{
    return m_filled.load(std::memory_order_acquire) && m_ring.available() == 0;
}

std::int32_t PlaybackEngine::sectorAt(std::int64_t playedBytes) const
{
    std::int64_t sectors = std::max<std::int64_t>(playedBytes, 0) / kBytesPerSector;
    for (const PlaySegment &s : m_segments) {
        const std::int64_t length = s.endLsn - s.firstLsn;
        if (sectors < length)
            return s.firstLsn + static_cast<std::int32_t>(sectors);
        sectors -= length;
    }
    return m_segments.empty() ? 0 : m_segments.back().endLsn;
}

void PlaybackEngine::fill(std::stop_token stop)
{
    const std::stop_callback onStop(stop, [this] { cancel(); });
    if (m_drive)
        m_drive->setReadSpeed(m_tuning.driveSpeed);
    std::vector<std::byte> chunk(static_cast<std::size_t>(m_tuning.chunkSectors) * kBytesPerSector);
    for (const PlaySegment &segment : m_segments) {
        if (cancelled())
            return;
        readSegment(segment, chunk);
    }
    if (!cancelled())
        m_filled.store(true, std::memory_order_release);
}

void PlaybackEngine::readSegment(const PlaySegment &segment, std::vector<std::byte> &chunk)
{
    std::int32_t lsn = segment.firstLsn;
    while (lsn < segment.endLsn) {
        const int count = std::min(m_tuning.chunkSectors, segment.endLsn - lsn);
        const std::size_t bytes = static_cast<std::size_t>(count) * kBytesPerSector;
        m_ring.waitForSpace(bytes, m_cancelled);
        if (m_cancelled.load(std::memory_order_acquire))
            return;
        const std::span<std::byte> out(chunk.data(), bytes);
        if (!readWithRetries(lsn, count, out))
            return;
        m_ring.write(out);
        lsn += count;
    }
}

// Reads `count` sectors, halving the request on a failure down to single sectors; a sector
// that still fails after the retries is filled with silence so that playback goes on.
bool PlaybackEngine::readWithRetries(std::int32_t lsn, int count, std::span<std::byte> out)
{
    if (m_drive && m_drive->readAudio(lsn, count, out))
        return true;
    if (m_cancelled.load(std::memory_order_acquire))
        return false;
    if (count > 1) {
        const int half = count / 2;
        const std::size_t split = static_cast<std::size_t>(half) * kBytesPerSector;
        return readWithRetries(lsn, half, out.first(split))
            && readWithRetries(lsn + half, count - half, out.subspan(split));
    }
    for (int attempt = 1; attempt < m_tuning.readRetries; ++attempt) {
        if (m_drive && m_drive->readAudio(lsn, 1, out))
            return true;
        if (m_cancelled.load(std::memory_order_acquire))
            return false;
    }
    std::fill(out.begin(), out.end(), std::byte{0});
    m_silenced.fetch_add(1, std::memory_order_relaxed);
    return true;
}

}  // namespace rondalin
