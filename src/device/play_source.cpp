// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/play_source.h"

#include <algorithm>
#include <array>
#include <utility>


namespace rondalin {

namespace {

// The part of `segments` from `sectors` sectors into them on.
std::vector<PlaySegment> segmentsFrom(const std::vector<PlaySegment> &segments, std::int64_t sectors)
{
    std::vector<PlaySegment> rest;
    for (const PlaySegment &s : segments) {
        const std::int64_t length = s.endLsn - s.firstLsn;
        if (sectors >= length) {
            sectors -= length;
            continue;
        }
        rest.push_back({s.firstLsn + static_cast<std::int32_t>(sectors), s.endLsn});
        sectors = 0;
    }
    return rest;
}

std::int64_t bytesOf(const std::vector<PlaySegment> &segments)
{
    std::int64_t bytes = 0;
    for (const PlaySegment &s : segments)
        bytes += std::int64_t{s.endLsn - s.firstLsn} * kBytesPerSector;
    return bytes;
}

// The sector `sectors` into `segments`; the end of the last one past them.
std::int32_t sectorInto(const std::vector<PlaySegment> &segments, std::int64_t sectors)
{
    for (const PlaySegment &s : segments) {
        const std::int64_t length = s.endLsn - s.firstLsn;
        if (sectors < length)
            return s.firstLsn + static_cast<std::int32_t>(sectors);
        sectors -= length;
    }
    return segments.empty() ? 0 : segments.back().endLsn;
}

}  // namespace

PlaySource::PlaySource(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments, EngineTuning tuning,
                       SectorReader &reader, std::vector<PlaySegment> round)
    : m_drive(std::move(drive)), m_segments(std::move(segments)), m_round(std::move(round)), m_tuning(tuning),
      m_reader(reader)
{
    const auto empty = [](const PlaySegment &s) { return s.endLsn <= s.firstLsn; };
    std::erase_if(m_segments, empty);
    std::erase_if(m_round, empty);
    m_totalBytes = bytesOf(m_segments);
    m_roundBytes = bytesOf(m_round);
    readFrom(0);
}

PlaySource::~PlaySource()
{
    cancel();
}

void PlaySource::readFrom(std::int64_t playBytes)
{
    const std::int64_t sectors = playBytes / kBytesPerSector;
    if (m_engine) {
        m_silencedBefore += m_engine->silencedSectors();
        m_engine->cancel();
    }
    const std::int64_t firstPass = m_totalBytes / kBytesPerSector;
    std::vector<PlaySegment> rest = sectors < firstPass || !goesRound()
        ? segmentsFrom(m_segments, sectors)
        : segmentsFrom(m_round, (sectors - firstPass) % (m_roundBytes / kBytesPerSector));
    m_engine = std::make_shared<PlaybackEngine>(m_drive, std::move(rest), m_tuning, m_round);
    m_goesOnFrom = playBytes;
    m_skip.store(playBytes - sectors * kBytesPerSector, std::memory_order_relaxed);
    m_pulled.store(0, std::memory_order_relaxed);
    m_reader.read(m_engine);
}

std::size_t PlaySource::pull(std::span<std::byte> out)
{
    // The part of the first sector before the frame the play goes on from was heard already.
    std::int64_t skip = m_skip.load(std::memory_order_relaxed);
    while (skip > 0) {
        std::array<std::byte, kBytesPerSector> dropped;
        const std::size_t got = m_engine->pull(std::span(dropped).first(std::size_t(skip)));
        if (got == 0)
            break;
        skip -= std::int64_t(got);
        m_skip.store(skip, std::memory_order_relaxed);
    }
    if (skip > 0)
        return 0;
    const std::size_t got = m_engine->pull(out);
    m_pulled.fetch_add(std::int64_t(got), std::memory_order_release);
    return got;
}

bool PlaySource::exhausted() const
{
    return m_engine->exhausted();
}

bool PlaySource::rewind(std::int64_t bytes)
{
    const std::int64_t next = m_goesOnFrom + m_pulled.load(std::memory_order_acquire);
    std::int64_t from = next - std::clamp<std::int64_t>(bytes, 0, next);
    from -= from % kBytesPerFrame;  // a part frame would shift every sample after it
    if (from != next)
        readFrom(from);
    return true;
}

void PlaySource::cancel()
{
    if (m_engine)
        m_engine->cancel();
}

std::int32_t PlaySource::sectorAt(std::int64_t playedBytes) const
{
    playedBytes = std::max<std::int64_t>(playedBytes, 0);
    if (playedBytes < m_totalBytes || !goesRound())
        return sectorInto(m_segments, playedBytes / kBytesPerSector);
    return sectorInto(m_round, (playedBytes - m_totalBytes) % m_roundBytes / kBytesPerSector);
}

std::int64_t PlaySource::passAt(std::int64_t playedBytes) const
{
    playedBytes = std::max<std::int64_t>(playedBytes, 0);
    if (playedBytes < m_totalBytes || !goesRound())
        return 0;
    return 1 + (playedBytes - m_totalBytes) / m_roundBytes;
}

std::int64_t PlaySource::passEndAt(std::int64_t playedBytes) const
{
    const std::int64_t pass = passAt(playedBytes);
    return m_totalBytes + pass * m_roundBytes;
}

std::int64_t PlaySource::silencedSectors() const
{
    return m_silencedBefore + m_engine->silencedSectors();
}

}  // namespace rondalin
