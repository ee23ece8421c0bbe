// SPDX-License-Identifier: GPL-3.0-or-later
// Reads that slip, stitched two ways on the simulated drive: the player's own matcher (the
// drive wrapper every play reads through) and libcdio-paranoia in its overlap-only mode, each
// reading a minute of noise (music never repeats, nor does noise) from start to end, with the
// drive's jitter at 0, 8, 64 and 588 samples. Plain reads with nothing stitched are the floor;
// ours run on a drive without C2 pointers and on one with them (read, and scanned for flags).
// For each: the share of samples exactly as on the disc (after one alignment of the whole
// read), the CPU seconds the whole read took (the simulated drive's own work included, as it
// runs in the same process) and the peak memory, each run in a process of its own.
//
//     tests/support/with-fake-cdrom build/tests/support/fake_cdrom/libfake_cdrom.so build/bench/stitch-bench
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include "device/drives/cdio_drive.h"
#include "device/fidelity/faithful_drive.h"
#include "support/fake_cdrom_control.h"

using namespace rondalin;

namespace {

constexpr const char *kDrive = "/dev/sr5";
constexpr int kSectors = 60 * 75;
constexpr int kFramesPerSector = 588;
constexpr int kChunk = 38;  // as the engine reads

using Frames = std::vector<std::uint32_t>;

enum class Method { Plain, Ours, OursWithC2, Paranoia };
const char *nameOf(Method method)
{
    switch (method) {
    case Method::Plain:
        return "plain reads";
    case Method::Ours:
        return "our matcher";
    case Method::OursWithC2:
        return "ours, C2 read";
    case Method::Paranoia:
        return "paranoia overlap";
    }
    return "";
}

Frames readAll(Method method)
{
    Frames all;
    all.reserve(std::size_t{kSectors} * kFramesPerSector);
    if (method == Method::Paranoia) {
        cdrom_drive_t *drive = cdio_cddap_identify(kDrive, CDDA_MESSAGE_FORGETIT, nullptr);
        if (!drive || cdio_cddap_open(drive) != 0)
            return {};
        cdrom_paranoia_t *paranoia = cdio_paranoia_init(drive);
        cdio_paranoia_modeset(paranoia, PARANOIA_MODE_OVERLAP);
        cdio_paranoia_seek(paranoia, 0, SEEK_SET);
        for (int s = 0; s < kSectors; ++s) {
            const std::int16_t *sector = cdio_paranoia_read(paranoia, nullptr);
            if (!sector)
                break;
            const std::size_t at = all.size();
            all.resize(at + kFramesPerSector);
            std::memcpy(all.data() + at, sector, std::size_t{kFramesPerSector} * 4);
        }
        cdio_paranoia_free(paranoia);
        cdio_cddap_close(drive);
        return all;
    }
    std::shared_ptr<CdDrive> drive = CdioDrive::open(QString::fromLatin1(kDrive));
    if (!drive)
        return {};
    if (method == Method::Ours || method == Method::OursWithC2)
        drive = FaithfulDrive::around(drive);
    std::vector<std::byte> chunk(std::size_t{kChunk} * kBytesPerSector);
    for (int lsn = 0; lsn < kSectors; lsn += kChunk) {
        const int count = std::min(kChunk, kSectors - lsn);
        if (!drive->readAudio(lsn, count, chunk))
            return all;
        const std::size_t at = all.size();
        all.resize(at + std::size_t(count) * kFramesPerSector);
        std::memcpy(all.data() + at, chunk.data(), std::size_t(count) * kBytesPerSector);
    }
    return all;
}

// The share of `read` exactly as on `disc`, once the start is aligned (a read's first landing
// is wherever the drive put it, up to a sector either way, and the whole read keeps to it),
// counted over the samples the disc has there.
double exactShare(const Frames &read, const Frames &disc)
{
    if (read.size() < 4096)
        return 0;
    const auto found = std::search(disc.begin(), disc.end(), read.begin() + 2048, read.begin() + 4096);
    if (found == disc.end())
        return 0;
    const std::ptrdiff_t offset = (found - disc.begin()) - 2048;
    std::size_t exact = 0, compared = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + offset;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(disc.size()))
            continue;
        ++compared;
        exact += read[i] == disc[static_cast<std::size_t>(at)];
    }
    // A read that stopped early lost what it did not read.
    return static_cast<double>(exact) / static_cast<double>(std::max(compared, std::size_t{kSectors} * kFramesPerSector - 2 * kFramesPerSector));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto control = test::FakeCdromControl::forThisProcess();
    if (!control) {
        std::fprintf(stderr, "run under tests/support/with-fake-cdrom\n");
        return 2;
    }
    QTemporaryDir folder;
    const std::string cue = folder.filePath(QStringLiteral("noise.cue")).toStdString();
    Frames disc(std::size_t{kSectors} * kFramesPerSector);
    std::mt19937 random(1);
    std::normal_distribution<double> gauss(0.0, 3000.0);
    for (auto &frame : disc) {
        const auto l = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(gauss(random), -32768.0, 32767.0)));
        const auto r = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(gauss(random), -32768.0, 32767.0)));
        frame = l | std::uint32_t{r} << 16;
    }
    std::ofstream(cue) << "FILE \"noise.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    std::ofstream(folder.filePath(QStringLiteral("noise.bin")).toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char *>(disc.data()), static_cast<std::streamsize>(disc.size() * 4));
    control->addDrive(kDrive);
    control->insert(kDrive, cue);

    std::printf("%-17s  %7s  %14s  %8s  %9s\n", "method", "jitter", "exact", "CPU s", "peak MiB");
    for (const int jitter : {0, 8, 64, 588}) {
        control->jitter(kDrive, jitter);
        for (const Method method : {Method::Plain, Method::Ours, Method::OursWithC2, Method::Paranoia}) {
            // Only our own reads ask for C2 pointers, and only where the drive has them.
            control->reportC2(kDrive, method == Method::OursWithC2);
            int pipeEnds[2];
            if (::pipe(pipeEnds) != 0)
                return 1;
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(pipeEnds[0]);
                const double share = exactShare(readAll(method), disc);
                (void)!::write(pipeEnds[1], &share, sizeof share);
                ::_exit(0);
            }
            ::close(pipeEnds[1]);
            double share = -1;
            (void)!::read(pipeEnds[0], &share, sizeof share);
            ::close(pipeEnds[0]);
            int status = 0;
            rusage usage{};
            ::wait4(child, &status, 0, &usage);
            const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            std::printf("%-17s  %7d  %12.6f %%  %8.2f  %9.1f\n", nameOf(method), jitter, 100 * share, cpu,
                        static_cast<double>(usage.ru_maxrss) / 1024.0);
            std::fflush(stdout);
        }
    }
    return 0;
}
