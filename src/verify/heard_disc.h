// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "verify/accuraterip.h"
#include "verify/disc_layout.h"
#include "verify/sector_tap.h"

namespace rondalin {

// What has been heard of one audio track, and its sums once all of it was.
struct HeardTrack {
    AudioTrackSpan span;
    std::int32_t heardSectors = 0;
    bool concealed = false;  // some sample was concealed or played as silence
    bool unstable = false;   // some sector was heard twice with different data
    AccurateRipSums sums;    // of what was heard; the track's own once complete()
    std::uint32_t frame450 = 0;
    std::optional<std::uint32_t> ctdbCrc;  // once complete
    bool complete() const { return heardSectors == span.sectors(); }
    // Whether what was heard can be held against other rips.
    bool checkable() const { return complete() && !concealed && !unstable; }
};

struct HeardDiscState {
    std::vector<HeardTrack> tracks;
    std::optional<std::uint32_t> ctdbDiscCrc;  // once every audio sector was heard, none concealed
    std::int32_t audioSectors = 0;
    std::int32_t heardSectors = 0;
};

// The sums of a disc's audio as it is heard, sector by sector in any order: each sector's part
// of its track's sums is added the first time it is heard, and its CRC kept, so that a sector
// heard again is told apart if its data differ. Four bytes and two bits a sector: a 74-minute
// disc takes 1.4 MB. The reader's thread hears; any thread may look.
class HeardDisc : public SectorTap {
public:
    explicit HeardDisc(const DiscLayout &layout);

    // `sectors` (whole sectors, from `lsn`) as the disc holds them, before any concealment;
    // `concealed` says some of their samples were concealed before they were heard.
    void hear(std::int32_t lsn, std::span<const std::byte> sectors, bool concealed);
    // `count` sectors from `lsn` played as silence: they could not be read.
    void silenced(std::int32_t lsn, std::int32_t count) override;
    void heard(std::int32_t lsn, std::span<const std::byte> sectors, bool uncertain) override
    {
        hear(lsn, sectors, uncertain);
    }

    HeardDiscState state() const;
    bool empty() const { return m_spans.empty(); }
    std::size_t bytesHeld() const;

private:
    // The track holding `lsn`, or -1.
    int trackOf(std::int32_t lsn) const;
    void hearSector(int track, std::int32_t lsn, std::span<const std::byte> sector, bool concealed);
    std::uint32_t crcOfRun(std::int32_t first, std::int32_t end) const;

    std::vector<AudioTrackSpan> m_spans;
    std::int32_t m_firstLsn = 0;
    std::int32_t m_endLsn = 0;
    mutable std::mutex m_mutex;
    std::vector<HeardTrack> m_tracks;
    std::vector<std::uint32_t> m_sectorCrcs;  // from m_firstLsn
    std::vector<bool> m_heard;
    std::int32_t m_heardSectors = 0;
    std::vector<std::uint32_t> m_samples;  // one sector's, for the sums
};

}  // namespace rondalin
