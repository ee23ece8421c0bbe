#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "device/audio/audio_output.h"
#include "device/drives/cd_drive.h"
#include "device/pcm_ring_buffer.h"

namespace rondalin {

// A run of sectors to be heard: [firstLsn, endLsn).
struct PlaySegment {
    std::int32_t firstLsn = 0;
    std::int32_t endLsn = 0;
    friend bool operator==(const PlaySegment &, const PlaySegment &) = default;
};

struct EngineTuning {
    int bufferSectors = 150;  // about 2 s of audio read ahead of what is heard
    int chunkSectors = 38;    // about half a second a read, so a real drive reads in bursts
    int readRetries = 3;      // tries for a single sector before it plays as silence
    int driveSpeed = 4;       // low and quiet; the drive only needs 1x
};

// Reads a list of segments from a drive on its own thread into a bounded ring, and hands
// the PCM to an audio output as its PcmSource. One engine serves one play; a new play
// makes a new engine.
class PlaybackEngine : public PcmSource {
public:
    PlaybackEngine(std::shared_ptr<CdDrive> drive, std::vector<PlaySegment> segments,
                   EngineTuning tuning = {});
    ~PlaybackEngine() override;

    PlaybackEngine(const PlaybackEngine &) = delete;
    PlaybackEngine &operator=(const PlaybackEngine &) = delete;

    void start();
    void cancel();  // stops the reader; safe to call more than once

    std::size_t pull(std::span<std::byte> out) override;
    bool exhausted() const override;

    std::int64_t totalBytes() const { return m_totalBytes; }
    // The sector heard once `playedBytes` of this play have been heard; the end of the last
    // segment once all of it has.
    std::int32_t sectorAt(std::int64_t playedBytes) const;
    // Sectors that could not be read and were played as silence.
    std::int64_t silencedSectors() const { return m_silenced.load(std::memory_order_relaxed); }

private:
    void readerLoop();
    void readSegment(const PlaySegment &segment, std::vector<std::byte> &chunk);
    bool readWithRetries(std::int32_t lsn, int count, std::span<std::byte> out);

    std::shared_ptr<CdDrive> m_drive;
    std::vector<PlaySegment> m_segments;
    EngineTuning m_tuning;
    std::int64_t m_totalBytes = 0;
    PcmRingBuffer m_ring;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_readerDone{false};
    std::atomic<std::int64_t> m_silenced{0};
    std::thread m_reader;
};

}  // namespace rondalin
