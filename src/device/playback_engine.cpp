// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/playback_engine.h"

#include <algorithm>
#include <optional>

#include "device/fidelity/faithful_drive.h"
#include "device/fidelity/read_offset.h"
#include "device/read_pace.h"
#include "disc/packed_time.h"

namespace rondalin {

namespace {

// Read ahead before a play is heard, beyond two reads at the drive's pace: room for a
// loaded machine to be late with a read now and then.
constexpr int kStartMarginSectors = 4;
// The longest stride taken past a bad sector while looking for the end of its band: a band
// far longer than any scratch (a drive gone away) is still looked into every two seconds.
constexpr std::int32_t kLongestStride = 2 * kFramesPerSecond;
// The drive's pace is judged on about its last few seconds of reading: halved away once the
// reads it is made of hold more than this, so a drive that slows is read in short pieces again.
constexpr std::int64_t kPaceMemorySectors = 4 * kFramesPerSecond;

}  // namespace

PlaybackEngine::PlaybackEngine(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments,
                               EngineTuning tuning, std::vector<PlaySegment> round)
    : m_segments(std::move(segments)),
      m_round(std::move(round)),
      m_tuning(tuning),
      m_ring(static_cast<std::size_t>(std::max(tuning.bufferSectors, 1)) * kBytesPerSector),
      m_sector(kBytesPerSector)
{
    // Read where the disc's samples are, then stitched, concealed and de-emphasised.
    if (drive) {
        auto faithful = std::make_shared<FaithfulDrive>(OffsetCorrectedDrive::around(std::move(drive), tuning.readOffsetSamples));
        faithful->setTap(m_tuning.tap);
        m_drive = std::move(faithful);
    }
    m_tuning.bufferSectors = std::max(m_tuning.bufferSectors, 1);
    m_tuning.chunkSectors = std::clamp(m_tuning.chunkSectors, 1, m_tuning.bufferSectors);
    m_tuning.longestReadSectors = std::clamp(m_tuning.longestReadSectors, m_tuning.chunkSectors, m_tuning.bufferSectors);
    m_tuning.readRetries = std::max(m_tuning.readRetries, 1);
    const auto empty = [](const PlaySegment &s) { return s.endLsn <= s.firstLsn; };
    std::erase_if(m_segments, empty);
    std::erase_if(m_round, empty);
    for (const PlaySegment &s : m_segments)
        m_totalBytes += std::int64_t{s.endLsn - s.firstLsn} * kBytesPerSector;
    // Until the drive's pace is known, two reads and the margin.
    const int startSectors = std::min(2 * m_tuning.chunkSectors + kStartMarginSectors, m_tuning.bufferSectors);
    m_startBytes.store(std::int64_t{startSectors} * kBytesPerSector, std::memory_order_relaxed);
}

void PlaybackEngine::cancel()
{
    m_cancelled.store(true, std::memory_order_release);
    m_ring.wakeAll();
}

std::size_t PlaybackEngine::pull(std::span<std::byte> out)
{
    if (!m_started.load(std::memory_order_relaxed)) {
        const auto ready = static_cast<std::int64_t>(m_ring.available());
        if (ready < m_startBytes.load(std::memory_order_acquire) && !m_filled.load(std::memory_order_acquire))
            return 0;
        m_started.store(true, std::memory_order_relaxed);
    }
    return m_ring.read(out);
}

bool PlaybackEngine::exhausted() const
{
    return m_filled.load(std::memory_order_acquire) && m_ring.available() == 0;
}

void PlaybackEngine::fill(std::stop_token stop)
{
    const std::stop_callback onStop(stop, [this] { cancel(); });
    if (m_drive)
        m_drive->setReadSpeed(m_tuning.driveSpeed);
    for (const PlaySegment &segment : m_segments) {
        if (cancelled())
            return;
        readSegment(segment);
    }
    while (!m_round.empty() && !cancelled()) {
        for (const PlaySegment &segment : m_round) {
            if (cancelled())
                return;
            readSegment(segment);
        }
    }
    if (!cancelled())
        m_filled.store(true, std::memory_order_release);
}

bool PlaybackEngine::readSectors(std::int32_t lsn, int count, std::span<std::byte> out)
{
    return m_drive && m_drive->readAudio(lsn, count, out.first(static_cast<std::size_t>(count) * kBytesPerSector));
}

// Reads go straight into the ring's free space, so no buffer of a read's length is kept
// beside it; a read that would run round the end of the ring's storage stops there.
void PlaybackEngine::readSegment(const PlaySegment &segment)
{
    std::int32_t lsn = segment.firstLsn;
    bool toppedUp = true;  // nothing to top up before the first read at the drive's pace
    while (lsn < segment.endLsn) {
        const int paced = std::min(nextReadSectors(), segment.endLsn - lsn);
        int wanted = paced;
        // Before it sleeps, the reader tops the ring up once with a shorter read: an output
        // asked for more than the ring holds answers short and must look again, a wake-up of
        // its own and of the reader's. Only once: an output that takes a little at a time
        // would otherwise cut every read short.
        const int free = static_cast<int>(m_ring.freeSpace() / kBytesPerSector);
        if (!toppedUp && free < paced && free >= m_tuning.chunkSectors)
            wanted = free;
        toppedUp = wanted < paced;
        m_ring.waitForSpace(static_cast<std::size_t>(wanted) * kBytesPerSector, m_cancelled);
        if (cancelled())
            return;
        // Never short of a sector: the ring holds whole sectors and is written in whole ones.
        const std::span<std::byte> room = m_ring.room();
        const int count = std::min(wanted, static_cast<int>(room.size() / kBytesPerSector));
        if (count < 1)
            return;
        const std::span<std::byte> out = room.first(static_cast<std::size_t>(count) * kBytesPerSector);
        const Clock::time_point began = Clock::now();
        if (readSectors(lsn, count, out)) {
            notePace(count, Clock::now() - began);
            m_ring.commit(out.size());
            lsn += count;
            continue;
        }
        if (cancelled())
            return;
        bool unreadable = false;
        const std::int32_t suspect = readUpToBad(lsn, count, out, unreadable);
        if (cancelled())
            return;
        // A sector that read on a retry is in the ring; the rest of the piece is read anew.
        lsn = unreadable ? silenceBadBand(suspect, segment.endLsn) : suspect + 1;
    }
}

// A read of `count` sectors at `lsn` into the ring's room `out` failed. Halves towards the
// first sector that cannot be read, handing what reads before it to the ring, and tries that
// sector alone for the rest of its tries. Returns it, `unreadable` telling whether the retries
// failed too (when they did not, it is in the ring).
std::int32_t PlaybackEngine::readUpToBad(std::int32_t lsn, int count, std::span<std::byte> out, bool &unreadable)
{
    const auto at = [&](std::int32_t sector) { return out.subspan(static_cast<std::size_t>(sector - lsn) * kBytesPerSector); };
    std::int32_t suspect = lsn;
    int left = count;  // [suspect, suspect + left) holds a sector that failed
    while (left > 1) {
        const int half = left / 2;
        if (readSectors(suspect, half, at(suspect))) {
            suspect += half;
            left -= half;
        } else if (cancelled()) {
            unreadable = false;
            return suspect;
        } else {
            left = half;
        }
    }
    // The read it failed in was its first try.
    bool read = false;
    for (int attempt = 1; attempt < m_tuning.readRetries && !read && !cancelled(); ++attempt)
        read = readSectors(suspect, 1, at(suspect));
    m_ring.commit(static_cast<std::size_t>(suspect - lsn + (read ? 1 : 0)) * kBytesPerSector);
    unreadable = !read;
    return suspect;
}

// `firstBad` cannot be read. A scratch spoils a band of sectors, and each failed read can
// cost a real drive its command timeout, so the band is not tried sector by sector: strides
// that double look for a sector past it that reads, and halving between the last bad one and
// that finds where the band ends. The band plays as silence, written as soon as it is known,
// so the output is not starved while the drive struggles, and the first good sector after it
// is where reading goes on: no good audio is lost, and a lone bad sector costs only itself.
// Returns the sector to read on from.
std::int32_t PlaybackEngine::silenceBadBand(std::int32_t firstBad, std::int32_t end)
{
    std::int32_t silentUntil = firstBad;  // [firstBad, silentUntil) is in the ring as silence
    const auto silenceTo = [&](std::int32_t until) {
        if (until > silentUntil) {
            writeSilence(silentUntil, until - silentUntil);
            silentUntil = until;
        }
    };
    const auto reads = [&](std::int32_t lsn) { return readSectors(lsn, 1, m_sector); };

    silenceTo(firstBad + 1);
    std::int32_t lastBad = firstBad;
    std::optional<std::int32_t> good;
    for (std::int32_t stride = 1; lastBad + 1 < end && !cancelled(); stride = std::min(2 * stride, kLongestStride)) {
        const std::int32_t probe = std::min(lastBad + stride, end - 1);
        if (reads(probe)) {
            good = probe;
            break;
        }
        lastBad = probe;
        silenceTo(probe + 1);
    }
    if (!good || cancelled()) {
        silenceTo(end);
        return end;
    }
    std::int32_t firstGood = *good;  // the band ends in (lastBad, firstGood]
    while (lastBad + 1 < firstGood && !cancelled()) {
        const std::int32_t middle = lastBad + (firstGood - lastBad) / 2;
        if (reads(middle)) {
            firstGood = middle;
        } else {
            lastBad = middle;
            silenceTo(middle + 1);
        }
    }
    silenceTo(firstGood);
    return firstGood;
}

void PlaybackEngine::writeSilence(std::int32_t lsn, std::int32_t sectors)
{
    if (m_tuning.tap && sectors > 0)
        m_tuning.tap->silenced(lsn, sectors);
    std::fill(m_sector.begin(), m_sector.end(), std::byte{0});
    for (std::int32_t i = 0; i < sectors && !cancelled(); ++i) {
        m_ring.waitForSpace(kBytesPerSector, m_cancelled);
        if (cancelled())
            return;
        m_ring.write(m_sector);
        m_silenced.fetch_add(1, std::memory_order_relaxed);
    }
}

// What the ring must hold before the play is heard: two reads at the pace the drive has
// shown and a margin. A drive that only just keeps up then never leaves the output waiting;
// a fast one starts with little more than its first read.
void PlaybackEngine::notePace(int sectors, Clock::duration took)
{
    if (m_pacedSectors > kPaceMemorySectors) {
        m_pacedSectors /= 2;
        m_pacedTime /= 2;
    }
    m_pacedSectors += sectors;
    m_pacedTime += took;
    if (m_started.load(std::memory_order_relaxed))
        return;  // the start is all that follows from it below
    const double seconds = std::chrono::duration<double>(m_pacedTime).count();
    const double secondsPerRead = seconds * m_tuning.chunkSectors / static_cast<double>(m_pacedSectors);
    const double startSectors = 2.0 * secondsPerRead * kFramesPerSecond + kStartMarginSectors;
    const auto clamped = static_cast<std::int64_t>(std::min(startSectors, static_cast<double>(m_tuning.bufferSectors)));
    m_startBytes.store(std::max<std::int64_t>(clamped, 1) * kBytesPerSector, std::memory_order_release);
}

// The drive's pace over its recent reads, as a multiple of real time; 0 before the first.
double PlaybackEngine::pace() const
{
    if (m_pacedSectors <= 0)
        return 0.0;
    // A read that took no measurable time (an image in the page cache) counts as a microsecond.
    const double seconds = std::max(std::chrono::duration<double>(m_pacedTime).count(), 1e-6);
    return static_cast<double>(m_pacedSectors) / kFramesPerSecond / seconds;
}

// Until the play is heard, short reads: it is heard as soon as two of them are read at the
// drive's pace. Then as the pace and what is read ahead allow.
int PlaybackEngine::nextReadSectors() const
{
    if (!m_started.load(std::memory_order_relaxed))
        return m_tuning.chunkSectors;
    const ReadLimits limits{m_tuning.chunkSectors, m_tuning.longestReadSectors, m_tuning.bufferSectors};
    return readSectorsForPace(pace(), static_cast<std::int64_t>(m_ring.available() / kBytesPerSector), limits);
}

}  // namespace rondalin
