// SPDX-License-Identifier: GPL-3.0-or-later
// What the checks against other rips cost while a disc plays: the reader's CPU for a play
// read through the faithful drive with and without the checks' tap, per minute of audio, and
// the memory the sums of a 74-minute disc take. The drive is in memory (noise made once), so
// that only the reading path and the sums are measured.
//
// Usage: checks-bench [MINUTES] [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <stop_token>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "device/playback_engine.h"
#include "verify/heard_disc.h"

namespace {

using namespace rondalin;

constexpr std::int32_t kSectorsPerMinute = 75 * 60;

// A disc of noise in memory: a few seconds of it, repeated.
class MemoryDrive : public CdDrive {
public:
    explicit MemoryDrive(std::int32_t sectors) : m_sectors(sectors), m_noise(750 * kBytesPerSector)
    {
        std::mt19937 noise(7);
        for (std::byte &b : m_noise)
            b = static_cast<std::byte>(noise());
    }
    DriveStatus poll() override { return {DriveState::DiscPresent}; }
    std::optional<TableOfContents> readToc() override
    {
        TableOfContents toc;
        for (int t = 0; t < 12; ++t)
            toc.tracks.push_back({t + 1, m_sectors / 12 * t, true, false});
        toc.leadOutLsn = m_sectors;
        return toc;
    }
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>((lsn + i) % 750) * kBytesPerSector;
            std::memcpy(out.data() + static_cast<std::size_t>(i) * kBytesPerSector, m_noise.data() + at, kBytesPerSector);
        }
        return true;
    }
    bool eject() override { return false; }
    bool closeTray() override { return false; }

private:
    std::int32_t m_sectors;
    std::vector<std::byte> m_noise;
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

DiscLayout layoutOf(const TableOfContents &toc)
{
    DiscLayout layout;
    for (const TocEntry &e : toc.tracks)
        layout.tracks.push_back({e.number, e.startLsn, e.isAudio});
    layout.leadOutLsn = toc.leadOutLsn;
    return layout;
}

// CPU seconds to read `sectors` through the engine as a play does, the ring taken as it fills.
double readPlay(std::shared_ptr<CdDrive> drive, std::int32_t sectors, std::shared_ptr<SectorTap> tap)
{
    EngineTuning tuning;
    tuning.bufferSectors = 188;
    tuning.chunkSectors = 75;
    tuning.longestReadSectors = 75;
    tuning.tap = std::move(tap);
    PlaybackEngine engine(std::move(drive), {{0, sectors}}, tuning);
    std::vector<std::byte> out(75 * kBytesPerSector);
    // The reader on this thread; what it reads is taken between its reads, as an output would.
    std::jthread consumer([&](std::stop_token stop) {
        while (!stop.stop_requested() && !engine.exhausted()) {
            if (engine.pull(out) == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const double before = threadCpuSeconds();
    engine.fill(std::stop_token());
    const double cpu = threadCpuSeconds() - before;
    consumer.request_stop();
    return cpu;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::int32_t sectors = minutes * kSectorsPerMinute;
    auto drive = std::make_shared<MemoryDrive>(sectors);
    const DiscLayout layout = layoutOf(*drive->readToc());

    std::vector<double> plain, checked;
    for (int r = 0; r < runs; ++r) {
        plain.push_back(readPlay(drive, sectors, nullptr) / minutes);
        checked.push_back(readPlay(drive, sectors, std::make_shared<HeardDisc>(layout)) / minutes);
    }
    std::printf("reader CPU per minute of audio, median of %d runs of %d minutes:\n", runs, minutes);
    std::printf("  playing alone        %.4f s\n", median(plain));
    std::printf("  playing and checking %.4f s (the checks %.4f s a minute)\n", median(checked),
                median(checked) - median(plain));

    // The sums of a 74-minute disc: what HeardDisc holds, and what the process grew by.
    auto disc = std::make_shared<MemoryDrive>(74 * kSectorsPerMinute);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    HeardDisc sums(layoutOf(*disc->readToc()));
    std::vector<std::byte> sector(kBytesPerSector);
    for (std::int32_t lsn = 0; lsn < 74 * kSectorsPerMinute; ++lsn) {
        disc->readAudio(lsn, 1, sector);
        sums.heard(lsn, sector, false);
    }
    const HeardDiscState state = sums.state();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("the sums of a 74-minute disc: %.2f MB held, peak resident grew %.2f MB, disc CRC %s\n",
                static_cast<double>(sums.bytesHeld()) / 1e6, static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0,
                state.ctdbDiscCrc ? "made" : "missing");
    return 0;
}
