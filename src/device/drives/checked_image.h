// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disc/reason.h"
#include "files/checked_file.h"
#include "device/drives/cue_sheet.h"
#include "files/private_folder.h"

namespace rondalin {

constexpr std::int64_t kMaxSheetBytes = 256 * 1024;  // real sheets are a few kilobytes

// A disc image that passed our checks, laid out for libcdio in a private folder of its own:
// a cue sheet written from the checked description, and a link to the bin that was checked,
// through the descriptor held open here (so the bin read is the file that was measured, even
// if its name is given to another file meanwhile). libcdio is given both through the folder's
// descriptor, never by a name in a folder anyone else could change. An image of several files
// or a WAVE, which libcdio cannot read, has no folder: it is read from its checked files here.
class CheckedImage {
public:
    ~CheckedImage();
    CheckedImage(CheckedImage &&) noexcept;
    CheckedImage &operator=(CheckedImage &&) noexcept;

    // Whether the designation names a disc image (by its ending) rather than a device.
    static bool isImageName(const std::string &designation);

    // Null unless `designation` is a cue sheet, the bin beside one, or a cdrdao toc file,
    // each a regular file of a sane size, whose description passes the checks and whose files
    // (the ones its FILE lines name, whatever they are called) are regular files that hold the
    // start of every track, a WAVE among them CD audio by its header. `refused`, when given, is
    // set to the check that turned it away.
    static std::optional<CheckedImage> prepare(const std::string &designation, ImageCheck *refused = nullptr);

    // The sheet and the files it names that `designation` stands for (a toc file only itself).
    static std::vector<std::string> filesNamedBy(const std::string &designation);

    // The cue sheet to give libcdio.
    const std::string &cueSheetPath() const { return m_cuePath; }

    // Removes the private folder, once libcdio has parsed the sheet and holds the bin open, so
    // that a player that is killed or crashes later leaves nothing behind. False when the
    // folder no longer held just what was written there: libcdio may have read something else.
    bool removeFolder();
    const CueSheet &sheet() const { return m_sheet; }

    // Whether a file of the image was cut, grown or removed since it was checked; a look at
    // its size and links, nothing read.
    bool binChanged() const;

    // For an image libcdio cannot read (sheet().readsItsOwnFiles()): how many sectors its files
    // hold, laid one after the other, and `count` of them from `lsn` into `out` (count * 2352
    // bytes) as little-endian samples; a file's last sector short of samples ends in silence.
    // False when any lies outside the image or cannot be read.
    std::int32_t sectorCount() const;
    bool readSectors(std::int32_t lsn, int count, std::span<std::byte> out) const;

private:
    // A file the image is read from, and where its sectors lie on the disc.
    struct ImageFile {
        CheckedFile file;
        CueFileKind kind = CueFileKind::Binary;
        std::int64_t offset = 0;       // of the first sector's bytes in the file
        std::int64_t bytes = 0;        // of sectors (or samples), from there
        std::int32_t firstSector = 0;  // on the disc
        std::int32_t sectors = 0;
    };

    CheckedImage(CueSheet sheet, std::vector<ImageFile> files);
    // For a sheet whose files libcdio cannot read: each file checked and measured (a WAVE by its
    // header), and laid one after the other. `designatedBin`, when not empty, must be one of them.
    static std::optional<CheckedImage> prepareFiles(CueSheet sheet, const std::string &designatedBin, ImageCheck *refused);

    CueSheet m_sheet;
    std::vector<ImageFile> m_files;  // the bin alone, when libcdio reads it
    std::optional<PrivateFolder> m_folder;
    std::string m_cuePath;
};

}  // namespace rondalin
