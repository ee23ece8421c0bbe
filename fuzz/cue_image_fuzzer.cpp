// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the fuzzed bytes as a disc image through CdioDrive, as the player does: the sheet
// checks, the private copy for libcdio, libcdio's cue parser, and reads from the bin.
//
// Input: byte 0 picks the designation (the cue sheet, its bin, or a cdrdao toc file),
// bytes 1-2 the bin's length in sectors (little-endian), the rest is the sheet's text. The
// sheet names its bin "disc.bin", beside it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QString>

#include "device/drives/cd_drive.h"
#include "device/drives/cdio_drive.h"
#include "device/drives/cdio_handle.h"
#include "disc/disc_text.h"

namespace {

const std::filesystem::path &folder()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "rondalin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return path;
}

void writeFile(const std::filesystem::path &path, const std::uint8_t *data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::array<const char *, 3> kNames = {"disc.cue", "disc.bin", "disc.toc"};
    const std::size_t kind = data[0] % kNames.size();
    const std::uintmax_t binSectors = data[1] | std::uintmax_t{data[2]} << 8;

    const std::filesystem::path bin = folder() / "disc.bin";
    // The bin is opened through the cue sheet beside it.
    const std::filesystem::path sheet = folder() / (kind == 2 ? kNames[2] : kNames[0]);
    writeFile(sheet, data + 3, size - 3);
    { std::ofstream(bin, std::ios::binary | std::ios::trunc); }
    std::filesystem::resize_file(bin, binSectors * rondalin::kBytesPerSector);  // sparse: zeros

    const std::uint64_t assertionsBefore = rondalin::CdioHandle::libraryAssertions();
    const auto drive = rondalin::CdioDrive::open(QString::fromStdString((folder() / kNames[kind]).string()));
    if (drive) {
        drive->poll();
        if (const auto text = drive->readText()) {
            for (const QString *field : {&text->title, &text->performer})
                if (field->size() > rondalin::kMaxDiscTextLength)
                    std::abort();
        }
        const auto toc = drive->readToc();
        std::vector<std::byte> pcm(2 * rondalin::kBytesPerSector);
        if (toc) {
            for (const auto &track : toc->tracks)
                drive->readAudio(track.startLsn, 1, pcm);
            drive->readAudio(toc->leadOutLsn - 2, 2, pcm);
            drive->readAudio(toc->leadOutLsn, 1, pcm);
        }
    }
    // An assertion inside libcdio means an image got past our checks that should not have.
    if (rondalin::CdioHandle::libraryAssertions() != assertionsBefore)
        std::abort();
    return 0;
}
