// SPDX-License-Identifier: GPL-3.0-or-later
// What saving a disc as FLAC costs: the CPU a minute of audio takes to read (through the
// faithful drive, as a play reads), encode with libFLAC's decode check on, and write, and how
// many times faster than real time that goes on one core, against 8x, the speed a drive reads
// at. The drive is in memory, so that only saving is measured: noise (FLAC's worst case) and
// a tone with a little noise (closer to music); then noise again from a drive whose reads
// slip, stitched and placed by a record of the disc and proven by its sums.
//
// Usage: keep-bench [MINUTES] [RUNS]

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <time.h>

#include "keep/disc_saver.h"

namespace {

using namespace rondalin;

class MemoryDrive : public CdDrive {
public:
    MemoryDrive(std::int32_t sectors, bool noiseOnly, int slip = 0)
        : m_sectors(sectors), m_slip(slip), m_audio(750 * kBytesPerSector)
    {
        std::mt19937 noise(7);
        for (std::size_t i = 0; i + 1 < m_audio.size(); i += 2) {
            const double tone = 8000 * std::sin(double(i / 4) * 2 * M_PI * 441 / 44100);
            const int value = noiseOnly ? int(noise() & 0xffff) - 32768 : int(tone) + int(noise() % 64) - 32;
            m_audio[i] = static_cast<std::byte>(value & 0xff);
            m_audio[i + 1] = static_cast<std::byte>((value >> 8) & 0xff);
        }
    }
    DriveStatus poll() override { return {DriveState::DiscPresent}; }
    std::optional<TableOfContents> readToc() override
    {
        TableOfContents toc;
        toc.tracks.push_back({1, 0, true, false});
        toc.leadOutLsn = m_sectors;
        return toc;
    }
    // A drive whose reads slip says so; each of its reads lands `slip` samples late.
    AudioReadAbilities audioReadAbilities() override { return {false, m_slip == 0}; }
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override
    {
        if (m_slip == 0) {
            for (int i = 0; i < count; ++i) {
                const std::size_t from = std::size_t((lsn + i) % 750) * kBytesPerSector;
                std::copy_n(m_audio.begin() + std::ptrdiff_t(from), kBytesPerSector,
                            out.begin() + std::ptrdiff_t(i) * kBytesPerSector);
            }
            return true;
        }
        for (std::int64_t k = 0; k < std::int64_t{count} * kSamplesPerSector; ++k) {
            const std::int64_t q = std::int64_t{lsn} * kSamplesPerSector + k - m_slip;
            const std::uint32_t sample = q < 0 ? 0 : sampleAt(q);
            std::memcpy(out.data() + k * 4, &sample, 4);
        }
        return true;
    }
    std::uint32_t sampleAt(std::int64_t q) const
    {
        std::uint32_t sample = 0;
        std::memcpy(&sample, m_audio.data() + std::size_t(q % (750 * kSamplesPerSector)) * 4, 4);
        return sample;
    }
    bool eject() override { return false; }
    bool closeTray() override { return false; }

private:
    std::int32_t m_sectors;
    int m_slip = 0;
    std::vector<std::byte> m_audio;
};

// The record other rips of the bench's one-track disc would give.
SaveOptions::AccurateRipRecord recordOf(const MemoryDrive &drive, std::int32_t sectors)
{
    std::vector<std::uint32_t> samples(std::size_t(sectors) * kSamplesPerSector);
    for (std::size_t q = 0; q < samples.size(); ++q)
        samples[q] = drive.sampleAt(std::int64_t(q));
    AccurateRipBlock block;
    block.id = {1, 1, 2, 3};
    const CountedSamples counted = countedSamplesOf({1, 1, 0, sectors, true, true});
    const std::uint32_t sum = accurateRipSums(samples, 1, counted).v1;
    block.tracks.push_back({9, sum, frame450Sum(std::span(samples).subspan(std::size_t(kFrame450Sector) * kSamplesPerSector))});
    return {block.id, {block}};
}

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char **argv)
{
    const int minutes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::int32_t sectors = minutes * 75 * 60;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rondalin-keep-bench";
    enum class Case { Noise, Tone, Slips };
    for (const Case which : {Case::Noise, Case::Tone, Case::Slips}) {
        const bool noise = which != Case::Tone;
        std::vector<double> cpu, wall, bytes;
        for (int run = 0; run < runs; ++run) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directory(folder);
            auto drive = std::make_shared<MemoryDrive>(sectors, noise, which == Case::Slips ? 5 : 0);
            KeptDisc disc;
            disc.album = "Bench";
            disc.tracks.push_back({1, 0, sectors});
            SaveOptions options;
            if (which == Case::Slips)
                options.accurateRip = recordOf(*drive, sectors);
            const std::atomic<bool> cancel{false};
            const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
            const SaveReport report = saveDisc(drive, disc, folder, options, {}, cancel);
            cpu.push_back((seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / minutes);
            wall.push_back((seconds(CLOCK_MONOTONIC) - wall0) / minutes);
            if (report.ending != SaveReport::Ending::Completed
                || report.tracks[0].outcome != KeptTrackResult::Outcome::Saved) {
                std::fprintf(stderr, "the save did not complete, or not exactly\n");
                return 1;
            }
            bytes.push_back(double(std::filesystem::file_size(folder / "Bench" / report.tracks[0].fileName)));
        }
        std::sort(cpu.begin(), cpu.end());
        std::sort(wall.begin(), wall.end());
        const double medianCpu = cpu[cpu.size() / 2], medianWall = wall[wall.size() / 2];
        std::printf("%s: CPU %.3f s a minute of audio (%.3f-%.3f), wall %.3f s: %.0fx real time on one core, "
                    "%.1f times an 8x drive; file %.0f %% of the audio\n",
                    which == Case::Noise ? "noise" : which == Case::Tone ? "tone and noise" : "noise, reads that slip, placed", medianCpu, cpu.front(), cpu.back(), medianWall, 60 / medianWall,
                    60 / medianWall / 8, 100 * bytes.back() / (double(sectors) * kBytesPerSector));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
