// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/heard_disc.h"

#include <algorithm>
#include <cstring>

#include "verify/ctdb.h"

namespace rondalin {

namespace {

constexpr std::size_t kSectorBytes = kSamplesPerSector * 4;

}  // namespace

HeardDisc::HeardDisc(const DiscLayout &layout) : m_spans(audioTrackSpans(layout)), m_samples(kSamplesPerSector)
{
    if (m_spans.empty())
        return;
    m_firstLsn = m_spans.front().firstLsn;
    m_endLsn = m_spans.back().endLsn;
    const auto sectors = static_cast<std::size_t>(m_endLsn - m_firstLsn);
    m_sectorCrcs.assign(sectors, 0);
    m_heard.assign(sectors, false);
    for (const AudioTrackSpan &span : m_spans)
        m_tracks.push_back(HeardTrack{span, 0, false, false, {}, 0, std::nullopt});
}

std::size_t HeardDisc::bytesHeld() const
{
    return m_sectorCrcs.capacity() * sizeof(std::uint32_t) + m_heard.capacity() / 8 +
           m_tracks.capacity() * sizeof(HeardTrack) + m_spans.capacity() * sizeof(AudioTrackSpan) +
           m_samples.capacity() * sizeof(std::uint32_t);
}

int HeardDisc::trackOf(std::int32_t lsn) const
{
    if (lsn < m_firstLsn || lsn >= m_endLsn)
        return -1;
    const auto after = std::upper_bound(m_spans.begin(), m_spans.end(), lsn,
                                        [](std::int32_t at, const AudioTrackSpan &span) { return at < span.firstLsn; });
    const auto track = static_cast<int>(after - m_spans.begin()) - 1;
    return track >= 0 && lsn < m_spans[static_cast<std::size_t>(track)].endLsn ? track : -1;
}

void HeardDisc::hear(std::int32_t lsn, std::span<const std::byte> sectors, bool concealed)
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i + kSectorBytes <= sectors.size(); i += kSectorBytes) {
        const std::int32_t at = lsn + static_cast<std::int32_t>(i / kSectorBytes);
        const int track = trackOf(at);
        if (track >= 0)
            hearSector(track, at, sectors.subspan(i, kSectorBytes), concealed);
    }
}

void HeardDisc::silenced(std::int32_t lsn, std::int32_t count)
{
    std::lock_guard lock(m_mutex);
    for (std::int32_t at = lsn; at < lsn + count; ++at) {
        const int track = trackOf(at);
        if (track < 0)
            continue;
        HeardTrack &heard = m_tracks[static_cast<std::size_t>(track)];
        heard.concealed = true;
        const auto index = static_cast<std::size_t>(at - m_firstLsn);
        if (!m_heard[index]) {
            m_heard[index] = true;
            ++heard.heardSectors;
            ++m_heardSectors;
        }
    }
}

void HeardDisc::hearSector(int track, std::int32_t lsn, std::span<const std::byte> sector, bool concealed)
{
    HeardTrack &heard = m_tracks[static_cast<std::size_t>(track)];
    const auto index = static_cast<std::size_t>(lsn - m_firstLsn);
    const std::uint32_t crc = crc32Of(sector);
    heard.concealed = heard.concealed || concealed;
    if (m_heard[index]) {
        if (m_sectorCrcs[index] != crc)
            heard.unstable = true;
        return;
    }
    m_heard[index] = true;
    m_sectorCrcs[index] = crc;
    ++m_heardSectors;
    std::memcpy(m_samples.data(), sector.data(), kSectorBytes);
    const std::int32_t inTrack = lsn - heard.span.firstLsn;
    heard.sums += accurateRipSums(m_samples, static_cast<std::uint32_t>(inTrack) * kSamplesPerSector + 1,
                                  countedSamplesOf(heard.span));
    if (inTrack == kFrame450Sector)
        heard.frame450 = frame450Sum(m_samples);
    if (++heard.heardSectors < heard.span.sectors())
        return;
    const CtdbGuards guards = ctdbGuardsOf(m_endLsn - m_firstLsn);
    const std::int32_t from = heard.span.first ? heard.span.firstLsn + guards.front : heard.span.firstLsn;
    const std::int32_t to = heard.span.last ? heard.span.endLsn - guards.back : heard.span.endLsn;
    heard.ctdbCrc = crcOfRun(from, to);
}

std::uint32_t HeardDisc::crcOfRun(std::int32_t first, std::int32_t end) const
{
    std::uint32_t crc = 0;
    for (std::int32_t at = std::max(first, m_firstLsn); at < std::min(end, m_endLsn); ++at)
        crc = crc32Joined(crc, m_sectorCrcs[static_cast<std::size_t>(at - m_firstLsn)], kSectorBytes);
    return crc;
}

HeardDiscState HeardDisc::state() const
{
    std::lock_guard lock(m_mutex);
    HeardDiscState state;
    state.tracks = m_tracks;
    state.audioSectors = m_endLsn - m_firstLsn;
    state.heardSectors = m_heardSectors;
    const bool whole = !m_tracks.empty() && std::all_of(m_tracks.begin(), m_tracks.end(),
                                                        [](const HeardTrack &t) { return t.checkable(); });
    if (whole) {
        const CtdbGuards guards = ctdbGuardsOf(state.audioSectors);
        state.ctdbDiscCrc = crcOfRun(m_firstLsn + guards.front, m_endLsn - guards.back);
    }
    return state;
}

}  // namespace rondalin
