// SPDX-License-Identifier: GPL-3.0-or-later
// What saving a disc as FLAC costs: the CPU a minute of audio takes to read (through the
// faithful drive, as a play reads), encode with libFLAC's decode check on, and write, and how
// many times faster than real time that goes on one core, against 8x, the speed a drive reads
// at. The drive is in memory, so that only saving is measured: noise (FLAC's worst case) and
// a tone with a little noise (closer to music); then noise again from a drive whose reads
// slip, stitched and placed by a record of the disc and proven by its sums.
//
// With --drive the same disc is saved from the simulated CD drive reading at 8x instead, as a
// real save reads: C2 pointers and all, each read waiting for the drive. It prints the save's
// speed against the drive's read speed (the drive is what should limit it) and its CPU a
// minute of audio and a second of saving. The simulated drive runs in this process, so its
// own work (copying from the image's page cache) is counted in the CPU too.
//
// Usage: keep-bench [MINUTES] [RUNS]
//        tests/support/with-fake-cdrom build/tests/support/fake_cdrom/libfake_cdrom.so
//            build/bench/keep-bench --drive [MINUTES] [RUNS]

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include <time.h>

#include "device/drives/cdio_drive.h"
#include "keep/disc_saver.h"
#include "support/fake_cdrom_control.h"

namespace {

using namespace rondalin;

constexpr const char *kDrive = "/dev/sr5";
constexpr int kDriveSpeed = 8;
constexpr std::size_t kPatternSectors = 750;  // ten seconds, repeated for the whole disc

// Ten seconds of noise, or of a tone with a little noise, as little-endian 16-bit stereo.
std::vector<std::byte> patternAudio(bool noiseOnly)
{
    std::vector<std::byte> audio(kPatternSectors * kBytesPerSector);
    std::mt19937 noise(7);
    for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
        const double tone = 8000 * std::sin(double(i / 4) * 2 * M_PI * 441 / 44100);
        const int value = noiseOnly ? int(noise() & 0xffff) - 32768 : int(tone) + int(noise() % 64) - 32;
        audio[i] = static_cast<std::byte>(value & 0xff);
        audio[i + 1] = static_cast<std::byte>((value >> 8) & 0xff);
    }
    return audio;
}

class MemoryDrive : public CdDrive {
public:
    MemoryDrive(std::int32_t sectors, bool noiseOnly, int slip = 0)
        : m_sectors(sectors), m_slip(slip), m_audio(patternAudio(noiseOnly))
    {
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
                const std::size_t from = std::size_t(lsn + i) % kPatternSectors * kBytesPerSector;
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
        std::memcpy(&sample, m_audio.data() + std::size_t(q % std::int64_t(kPatternSectors * kSamplesPerSector)) * 4, 4);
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

struct Saved {
    double cpu = 0;   // seconds
    double wall = 0;  // seconds
    double bytes = 0;  // of the file
};

// One save of a one-track disc of `sectors` from `drive` into a fresh `folder`, its track saved
// exactly.
std::optional<Saved> saveOnce(std::shared_ptr<CdDrive> drive, std::int32_t sectors, const std::filesystem::path &folder,
                              const SaveOptions &options = {})
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    KeptDisc disc;
    disc.album = "Bench";
    disc.tracks.push_back({1, 0, sectors});
    const std::atomic<bool> cancel{false};
    const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
    const SaveReport report = saveDisc(std::move(drive), disc, folder, options, {}, cancel);
    Saved saved{seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0, seconds(CLOCK_MONOTONIC) - wall0, 0};
    if (report.ending != SaveReport::Ending::Completed || report.tracks.empty()
        || report.tracks[0].outcome != KeptTrackResult::Outcome::Saved) {
        std::fprintf(stderr, "the save did not complete, or not exactly\n");
        return std::nullopt;
    }
    saved.bytes = double(std::filesystem::file_size(folder / "Bench" / report.tracks[0].fileName));
    return saved;
}

// The median, least and most of `values`.
struct Spread {
    double median, least, most;
};
Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

int benchInMemory(int minutes, int runs, const std::filesystem::path &folder)
{
    const std::int32_t sectors = minutes * 75 * 60;
    enum class Case { Noise, Tone, Slips };
    for (const Case which : {Case::Noise, Case::Tone, Case::Slips}) {
        const bool noise = which != Case::Tone;
        std::vector<double> cpu, wall, bytes;
        for (int run = 0; run < runs; ++run) {
            auto drive = std::make_shared<MemoryDrive>(sectors, noise, which == Case::Slips ? 5 : 0);
            SaveOptions options;
            if (which == Case::Slips)
                options.accurateRip = recordOf(*drive, sectors);
            const auto saved = saveOnce(drive, sectors, folder, options);
            if (!saved)
                return 1;
            cpu.push_back(saved->cpu / minutes);
            wall.push_back(saved->wall / minutes);
            bytes.push_back(saved->bytes);
        }
        const Spread c = spreadOf(cpu), w = spreadOf(wall);
        std::printf("%s: CPU %.3f s a minute of audio (%.3f-%.3f), wall %.3f s: %.0fx real time on one core, "
                    "%.1f times an 8x drive; file %.0f %% of the audio\n",
                    which == Case::Noise  ? "noise"
                    : which == Case::Tone ? "tone and noise"
                                          : "noise, reads that slip, placed",
                    c.median, c.least, c.most, w.median, 60 / w.median,
                    60 / w.median / kDriveSpeed, 100 * bytes.back() / (double(sectors) * kBytesPerSector));
    }
    return 0;
}

int benchOnDrive(int minutes, int runs, const std::filesystem::path &folder)
{
    auto control = test::FakeCdromControl::forThisProcess();
    if (!control) {
        std::fprintf(stderr, "run --drive under tests/support/with-fake-cdrom\n");
        return 2;
    }
    const std::int32_t sectors = minutes * 75 * 60;
    const std::filesystem::path discFolder = folder.string() + "-disc";
    std::filesystem::remove_all(discFolder);
    std::filesystem::create_directory(discFolder);
    control->addDrive(kDrive);
    control->slowReads(kDrive, 1.0 / kDriveSpeed);
    std::printf("a one-track %d-minute disc saved from the simulated drive at %dx, %d runs, median (least-most)\n",
                minutes, kDriveSpeed, runs);
    for (const bool noise : {true, false}) {
        // The disc written afresh for each kind: one bin, its sheet beside it.
        const std::filesystem::path cue = discFolder / (noise ? "noise.cue" : "tone.cue");
        {
            const std::vector<std::byte> pattern = patternAudio(noise);
            std::ofstream bin(cue.parent_path() / cue.stem().concat(".bin"), std::ios::binary);
            for (std::int32_t done = 0; done < sectors;) {
                const auto n = std::min<std::int32_t>(sectors - done, std::int32_t(kPatternSectors));
                bin.write(reinterpret_cast<const char *>(pattern.data()), std::streamsize(std::size_t(n) * kBytesPerSector));
                done += n;
            }
            std::ofstream(cue) << "FILE \"" << cue.stem().string() << ".bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
        }
        control->insert(kDrive, cue);
        std::vector<double> speed, cpu, cores, commands;
        for (int run = 0; run < runs; ++run) {
            const std::size_t commandsBefore = control->logOf(kDrive, "read-cd").size();
            std::shared_ptr<CdDrive> drive(CdioDrive::open(QString::fromLatin1(kDrive)));
            if (!drive) {
                std::fprintf(stderr, "the simulated drive did not open\n");
                return 1;
            }
            const auto saved = saveOnce(drive, sectors, folder);
            if (!saved)
                return 1;
            speed.push_back(minutes * 60 / saved->wall);
            cpu.push_back(saved->cpu / minutes);
            cores.push_back(saved->cpu / saved->wall);
            commands.push_back(double(control->logOf(kDrive, "read-cd").size() - commandsBefore) / minutes);
        }
        const Spread s = spreadOf(speed), c = spreadOf(cpu), k = spreadOf(cores);
        std::printf("%s: saved at %.2fx real time (%.2f-%.2f), %.2f of the drive's %dx (goal >= 0.9); "
                    "CPU %.3f s a minute of audio (%.3f-%.3f), %.3f of a core while saving (goal <= 1); "
                    "%.0f READ CD commands a minute of audio\n",
                    noise ? "noise" : "tone and noise", s.median, s.least, s.most, s.median / kDriveSpeed, kDriveSpeed,
                    c.median, c.least, c.most, k.median, spreadOf(commands).median);
    }
    std::filesystem::remove_all(discFolder);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool onDrive = argc > 1 && std::strcmp(argv[1], "--drive") == 0;
    const int first = onDrive ? 2 : 1;
    const int minutes = argc > first ? std::max(1, std::atoi(argv[first])) : 5;
    const int runs = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 3;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rondalin-keep-bench";
    const int status = onDrive ? benchOnDrive(minutes, runs, folder) : benchInMemory(minutes, runs, folder);
    std::filesystem::remove_all(folder);
    return status;
}
