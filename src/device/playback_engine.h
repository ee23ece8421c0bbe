// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/drives/cd_drive.h"
#include "verify/sector_tap.h"
#include "device/pcm_ring_buffer.h"

namespace rondalin {

// A run of sectors to be heard: [firstLsn, endLsn).
struct PlaySegment {
    std::int32_t firstLsn = 0;
    std::int32_t endLsn = 0;
    friend bool operator==(const PlaySegment &, const PlaySegment &) = default;
};

struct EngineTuning {
    int bufferSectors = 188;  // about 2.5 s of audio read ahead of what is heard
    // Reads are sized to the drive's pace (readSectorsForPace), between these: until the play
    // is heard and while the drive only just keeps up (1x), a tenth of a second a read, so that
    // the output never waits long for the next piece; on a faster drive up to a second a read.
    int chunkSectors = 8;
    int longestReadSectors = 75;
    int readRetries = 3;      // tries for a single sector before it plays as silence
    // Playing needs 1x; 4x refills the buffer quickly after a seek or a scratch while a drive
    // at that speed stays quiet, where at its full speed it whines and vibrates.
    int driveSpeed = 4;
    // The drive's read offset in samples, corrected on every read; and who hears every
    // sector read, for the checks against other rips (none while they are off).
    int readOffsetSamples = 0;
    std::shared_ptr<SectorTap> tap = nullptr;
};

// One reading of a play: the segments to be heard and the bounded ring they are read into. A
// reader thread fills it (fill); the audio output pulls from it through the play's
// PlaySource. A new play, or a part of one read again, makes a new engine; the one before is
// cancelled and left to its reader, which drops it after the read it is in, so nobody waits
// for a slow drive. A play that goes round the disc reads `round` after its segments, again
// and again until it is cancelled, into the same ring: the turn is heard with nothing between.
class PlaybackEngine : public PcmSource {
public:
    PlaybackEngine(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments,
                   EngineTuning tuning = {}, std::vector<PlaySegment> round = {});

    PlaybackEngine(const PlaybackEngine &) = delete;
    PlaybackEngine &operator=(const PlaybackEngine &) = delete;

    // Reads every segment into the ring, on the reader's thread. Returns once all is read
    // (never, for a play that goes round), or soon after the engine is cancelled or `stop` is
    // requested.
    void fill(std::stop_token stop);
    // Ends the filling; safe from any thread and more than once.
    void cancel();
    bool cancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // Hands out nothing until enough is read ahead for the pace the drive has shown (or the
    // whole play is read), so that a drive that only just keeps up never runs the output dry.
    std::size_t pull(std::span<std::byte> out) override;
    bool exhausted() const override;

    // The segments' bytes, before any round.
    std::int64_t totalBytes() const { return m_totalBytes; }
    // Sectors that could not be read and were played as silence.
    std::int64_t silencedSectors() const { return m_silenced.load(std::memory_order_relaxed); }

private:
    using Clock = std::chrono::steady_clock;

    void readSegment(const PlaySegment &segment);
    bool readSectors(std::int32_t lsn, int count, std::span<std::byte> out);
    std::int32_t readUpToBad(std::int32_t lsn, int count, std::span<std::byte> out, bool &unreadable);
    std::int32_t silenceBadBand(std::int32_t firstBad, std::int32_t end);
    void writeSilence(std::int32_t lsn, std::int32_t sectors);
    void notePace(int sectors, Clock::duration took);
    double pace() const;
    int nextReadSectors() const;

    std::shared_ptr<CdDrive> m_drive;
    std::vector<PlaySegment> m_segments;
    std::vector<PlaySegment> m_round;
    EngineTuning m_tuning;
    std::int64_t m_totalBytes = 0;
    PcmRingBuffer m_ring;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_filled{false};
    std::atomic<std::int64_t> m_silenced{0};
    // Bytes the ring must hold before the first pull is served; the reader sets it from the
    // drive's pace, the output's thread reads it until the play has started.
    std::atomic<std::int64_t> m_startBytes{0};
    std::atomic<bool> m_started{false};
    // The reader's own: what its recent good reads took, older ones counting less and less.
    std::int64_t m_pacedSectors = 0;
    Clock::duration m_pacedTime{};
    std::vector<std::byte> m_sector;  // one sector, for the reader's probes
};

}  // namespace rondalin
