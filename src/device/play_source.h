// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/drives/cd_drive.h"
#include "device/playback_engine.h"
#include "device/sector_reader.h"

namespace rondalin {

// One play as the audio output sees it: an engine reading the play's segments from the disc,
// handed to the device's reader. When the output loses what it had pulled but not yet played
// (a sound server that went away holding seconds of it), a fresh engine reads that part of the
// disc again, from the very frame, so that nothing of the play needs to be kept a second time
// in memory.
//
// A play that goes round the disc hears `round` after its segments, again and again, with
// nothing between: it never ends, and a place in it is a pass (0 for the segments, then one
// for each time round) and a sector.
//
// Lives on the window's thread; one output pulls from it on a thread of its own.
class PlaySource : public PcmSource {
public:
    PlaySource(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments, EngineTuning tuning,
               SectorReader &reader, std::vector<PlaySegment> round = {});
    ~PlaySource() override;

    PlaySource(const PlaySource &) = delete;
    PlaySource &operator=(const PlaySource &) = delete;

    std::size_t pull(std::span<std::byte> out) override;
    bool exhausted() const override;
    bool rewind(std::int64_t bytes) override;

    // Ends the reading; the source gives nothing more.
    void cancel();

    // The segments' bytes: the whole play, or its first pass when it goes round.
    std::int64_t totalBytes() const { return m_totalBytes; }
    bool goesRound() const { return m_roundBytes > 0; }
    // The sector heard once `playedBytes` of the play have been heard; the end of the last
    // segment once all of a play that does not go round has.
    std::int32_t sectorAt(std::int64_t playedBytes) const;
    // The pass heard once `playedBytes` have been heard, and the play's byte where that pass
    // ends: where the play turns round, or where it ends.
    std::int64_t passAt(std::int64_t playedBytes) const;
    std::int64_t passEndAt(std::int64_t playedBytes) const;
    // Sectors that could not be read and were played as silence, over every reading.
    std::int64_t silencedSectors() const;

private:
    void readFrom(std::int64_t playBytes);

    std::shared_ptr<CdDrive> m_drive;
    std::vector<PlaySegment> m_segments;
    std::vector<PlaySegment> m_round;
    std::int64_t m_roundBytes = 0;  // 0: the play does not go round
    EngineTuning m_tuning;
    SectorReader &m_reader;
    std::int64_t m_totalBytes = 0;
    std::shared_ptr<PlaybackEngine> m_engine;
    std::int64_t m_goesOnFrom = 0;       // the play's byte the engine's first pull gives
    std::int64_t m_silencedBefore = 0;   // by the engines before this one
    // Kept on the consumer's side: bytes of the engine's first sector before the frame the play
    // goes on from, still to be dropped, and bytes pulled from the engine since.
    std::atomic<std::int64_t> m_skip{0};
    std::atomic<std::int64_t> m_pulled{0};
};

}  // namespace rondalin
