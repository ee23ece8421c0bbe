#include "device/playback_engine.h"

#include <algorithm>

#include "device/fidelity/faithful_drive.h"
#include "disc/packed_time.h"

namespace rondalin {

PlaybackEngine::PlaybackEngine(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments,
                               EngineTuning tuning)
    : m_drive(FaithfulDrive::around(std::move(drive))),  // stitched, concealed and de-emphasised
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
        // Inside a run of bad sectors only one sector is tried at a time.
        const int wanted = m_badRun > 0 ? 1 + skipAfterBad() : m_tuning.chunkSectors;
        const int count = std::min({wanted, m_tuning.chunkSectors, segment.endLsn - lsn});
        const std::size_t bytes = static_cast<std::size_t>(count) * kBytesPerSector;
        m_ring.waitForSpace(bytes, m_cancelled);
        if (cancelled())
            return;
        const std::span<std::byte> out(chunk.data(), bytes);
        if (!readWithRetries(lsn, count, out))
            return;
        m_ring.write(out);
        lsn += count;
    }
}

// How many sectors after a probe that failed are played as silence without being read. A
// scratch spoils a band of sectors, and each failed read can cost a real drive its command
// timeout: trying every one of them would stall the music far longer than the band lasts.
// The first two bad sectors of a run are still read one by one, so that a lone bad sector
// costs no more silence than its own; then the stretch left unread doubles, up to half a
// second, which is as much as the music may lose past the end of a scratch.
int PlaybackEngine::skipAfterBad() const
{
    constexpr int kLongestSkip = kFramesPerSecond / 2;
    if (m_badRun < 3)
        return 0;
    return std::min({2 << std::min(m_badRun - 2, 16), kLongestSkip, m_tuning.chunkSectors - 1});
}

// One try of the sector at `lsn`; when it fails, it and the sectors after it that the run of
// bad sectors says to leave unread are silence.
bool PlaybackEngine::probe(std::int32_t lsn, int count, std::span<std::byte> out)
{
    const std::span<std::byte> first = out.first(kBytesPerSector);
    if (m_drive && m_drive->readAudio(lsn, 1, first)) {
        m_badRun = 0;
        return count == 1 || readWithRetries(lsn + 1, count - 1, out.subspan(kBytesPerSector));
    }
    if (cancelled())
        return false;
    ++m_badRun;
    std::fill(out.begin(), out.end(), std::byte{0});
    m_silenced.fetch_add(count, std::memory_order_relaxed);
    return true;
}

// Reads `count` sectors, halving the request on a failure down to single sectors; a sector
// that still fails after the retries is filled with silence so that playback goes on, and
// starts a run of bad sectors, which are then tried one at a time (probe).
bool PlaybackEngine::readWithRetries(std::int32_t lsn, int count, std::span<std::byte> out)
{
    if (m_badRun > 0) {
        // A bad sector was found earlier in this request: the rest is probed, not read in bulk.
        const int step = std::min(count, 1 + skipAfterBad());
        const std::size_t split = static_cast<std::size_t>(step) * kBytesPerSector;
        return probe(lsn, step, out.first(split))
            && (step == count || readWithRetries(lsn + step, count - step, out.subspan(split)));
    }
    if (m_drive && m_drive->readAudio(lsn, count, out))
        return true;
    if (cancelled())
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
        if (cancelled())
            return false;
    }
    std::fill(out.begin(), out.end(), std::byte{0});
    m_silenced.fetch_add(1, std::memory_order_relaxed);
    m_badRun = 1;
    return true;
}

}  // namespace rondalin
