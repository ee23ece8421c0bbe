// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fake_cdrom {

constexpr int kRawSectorBytes = 2352;
constexpr int kDataSectorBytes = 2048;
constexpr int kLeadInSectors = 150;  // the 2 s before sector 0, counted in MSF addresses

struct ImageTrack {
    int number = 0;
    std::int32_t startLba = 0;
    bool data = false;  // MODE1/2352 or MODE2/2352: raw sectors with a header
    bool preEmphasis = false;  // FLAGS PRE: mastered with pre-emphasis
    std::string title;          // CD-TEXT from the sheet's TITLE and PERFORMER
    std::string performer;
    int session = 1;            // from the sheet's REM SESSION lines
    std::int32_t binShift = 0;  // where the track lies on the disc less where it lies in the bin
};

// A session as the disc's lead-in lists it.
struct ImageSession {
    int firstTrack = 0;
    int lastTrack = 0;
    std::int32_t leadOutLba = 0;
};

constexpr std::int32_t kSessionGapSectors = 11400;  // lead-out, lead-in and pregap between two sessions

// Where the `bytes` bytes of a read land: counted from the start of a buffer `skip` bytes
// before the read's first, the buffer's sector i (the bytes from i * kRawSectorBytes on) at
// `at` + i * `stride`, so that other fields can sit between the sectors. With `stride`
// kRawSectorBytes the bytes are one run.
struct SectorSpread {
    std::uint8_t *at = nullptr;
    std::size_t bytes = 0;
    std::size_t stride = kRawSectorBytes;
    std::size_t skip = 0;

    // Where byte `byte` of the read lands, and how many bytes from it on lie in one run.
    std::uint8_t *place(std::size_t byte) const
    {
        return at + (skip + byte) / kRawSectorBytes * stride + (skip + byte) % kRawSectorBytes;
    }
    std::size_t runFrom(std::size_t byte) const { return kRawSectorBytes - (skip + byte) % kRawSectorBytes; }
};

// A disc as the drive sees it, taken from a cue sheet with one FILE of raw 2352-byte sectors
// (what the project's image writer produces). The bin stays open for the disc's life.
//
// "REM SESSION n" lines (as rippers write for an enhanced CD) start session n: the bin holds
// the sessions one after the other, and on the disc each later session begins 11400 sectors
// after the lead-out of the one before, sectors no read reaches. "CDTEXTFILE name" names a
// file of raw CD-TEXT packs (18 bytes each) that the lead-in then holds instead of the
// sheet's TITLE and PERFORMER lines.
class DiscImage {
public:
    // Null when the sheet cannot be read, names no usable bin or has no tracks.
    static std::optional<DiscImage> load(const std::string &cuePath);

    DiscImage(DiscImage &&other) noexcept;
    DiscImage &operator=(DiscImage &&other) noexcept;
    DiscImage(const DiscImage &) = delete;
    DiscImage &operator=(const DiscImage &) = delete;
    ~DiscImage();

    const std::vector<ImageTrack> &tracks() const { return m_tracks; }
    std::int32_t leadOutLba() const { return m_leadOutLba; }
    const std::vector<ImageSession> &sessions() const { return m_sessions; }
    const std::vector<std::uint8_t> &cdTextPacks() const { return m_cdTextPacks; }
    bool hasDataTrack() const;
    const std::string &title() const { return m_title; }
    const std::string &performer() const { return m_performer; }

    // The track holding `lba`; null before the first or at and after the lead-out.
    const ImageTrack *trackAt(std::int32_t lba) const;

    // The 2352 bytes of sector `lba` as a drive delivers them: audio little-endian whatever
    // the byte order of the file. False when the sector is outside the disc or unreadable.
    bool readRaw(std::int32_t lba, std::span<std::uint8_t, kRawSectorBytes> out) const;

    // The bytes of the disc from `firstByte` on (counted from the start of sector 0), as
    // readRaw gives them sector by sector, read with one pread for each track they cross.
    // Whole samples only: `firstByte` and the size are even. False when any sector they
    // touch is outside the disc or unreadable.
    bool readBytes(std::int64_t firstByte, std::span<std::uint8_t> out) const;
    // The same bytes spread out in place, with one preadv for each track they cross.
    bool readBytes(std::int64_t firstByte, const SectorSpread &out) const;

private:
    DiscImage() = default;

    int m_binFd = -1;
    bool m_bigEndian = false;
    std::vector<ImageTrack> m_tracks;
    std::int32_t m_leadOutLba = 0;
    std::vector<ImageSession> m_sessions;
    std::vector<std::uint8_t> m_cdTextPacks;
    std::string m_title;
    std::string m_performer;
};

}  // namespace fake_cdrom
