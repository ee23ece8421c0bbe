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

}  // namespace

PlaySource::PlaySource(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments, EngineTuning tuning,
                       SectorReader &reader)
    : m_drive(std::move(drive)), m_segments(std::move(segments)), m_tuning(tuning), m_reader(reader)
{
    std::erase_if(m_segments, [](const PlaySegment &s) { return s.endLsn <= s.firstLsn; });
    readFrom(0);
    m_totalBytes = m_engine->totalBytes();  // the first reading is the whole play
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
    m_engine = std::make_shared<PlaybackEngine>(m_drive, segmentsFrom(m_segments, sectors), m_tuning);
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
    std::int64_t sectors = std::max<std::int64_t>(playedBytes, 0) / kBytesPerSector;
    for (const PlaySegment &s : m_segments) {
        const std::int64_t length = s.endLsn - s.firstLsn;
        if (sectors < length)
            return s.firstLsn + static_cast<std::int32_t>(sectors);
        sectors -= length;
    }
    return m_segments.empty() ? 0 : m_segments.back().endLsn;
}

std::int64_t PlaySource::silencedSectors() const
{
    return m_silencedBefore + m_engine->silencedSectors();
}

}  // namespace rondalin
