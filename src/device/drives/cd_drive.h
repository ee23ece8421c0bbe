// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QString>

#include "disc/disc_text.h"
#include "disc/reason.h"

namespace rondalin {

constexpr int kBytesPerSector = 2352;  // one CD-DA sector: 588 stereo frames of 16-bit samples
constexpr int kC2BytesPerSector = kBytesPerSector / 8;  // one C2 error bit a byte of audio

struct TocEntry {
    int number = 0;               // the track number written on the disc
    std::int32_t startLsn = 0;    // first sector (index 1)
    bool isAudio = true;
    bool preEmphasis = false;     // mastered with pre-emphasis: to be heard through de-emphasis
};

// What a drive says of its own audio reads.
struct AudioReadAbilities {
    bool c2Pointers = false;     // can mark the bytes it could not correct (readAudioWithErrors)
    bool accurateStream = true;  // every read starts exactly at the sector asked for
};

// One session of a disc as its lead-in tells it. An enhanced CD (CD-Extra) holds its audio in
// the first session and its data in a second, which begins some 11400 sectors after the first
// session's lead-out: those sectors belong to no track.
struct TocSession {
    int firstTrack = 0;
    int lastTrack = 0;
    std::int32_t leadOutLsn = 0;  // first sector after the session's last track
};

struct TableOfContents {
    std::vector<TocEntry> tracks;  // in disc order
    std::int32_t leadOutLsn = 0;   // first sector after the last track: the last session's lead-out
    // In disc order, each holding the tracks firstTrack..lastTrack of `tracks`; empty when the
    // disc did not say, which reads as one session ending at leadOutLsn.
    std::vector<TocSession> sessions;
};

// The first sector after tracks[index]: the next track's start, or its session's lead-out when
// that comes first (the last track of a session, say the last audio track of an enhanced CD).
inline std::int32_t trackEndLsn(const TableOfContents &toc, std::size_t index)
{
    if (index >= toc.tracks.size())
        return toc.leadOutLsn;
    const TocEntry &entry = toc.tracks[index];
    std::int32_t end = index + 1 < toc.tracks.size() ? toc.tracks[index + 1].startLsn : toc.leadOutLsn;
    for (const TocSession &session : toc.sessions) {
        if (entry.number >= session.firstTrack && entry.number <= session.lastTrack && session.leadOutLsn > entry.startLsn
            && session.leadOutLsn < end)
            end = session.leadOutLsn;
    }
    return end;
}

// What a drive's INQUIRY names it: the vendor and the product, trimmed, in printable ASCII.
struct DriveIdentity {
    std::string vendor;
    std::string model;
    friend bool operator==(const DriveIdentity &, const DriveIdentity &) = default;
};

enum class DriveState {
    NoDisc,       // the tray is closed and holds nothing readable
    DiscPresent,  // a disc (or an image) whose table of contents can be read
    TrayOpen,
};

struct DriveStatus {
    DriveState state = DriveState::NoDisc;
    bool discChanged = false;  // a disc was swapped since the previous poll, where the drive can tell
    // With NoDisc: a disc is in, but the drive is still spinning it up.
    bool notReady = false;
    // With NoDisc: the disc image's files are there, but failed this check.
    ImageCheck refusedBy = ImageCheck::None;
};

// One CD drive or disc image. Every member may be called from any thread: the window's
// thread opens it and reads its table, the reader reads sectors, the drive's own thread
// looks at the tray and carries out eject and close. Implementations serialise access to
// the device themselves.
class CdDrive {
public:
    virtual ~CdDrive() = default;

    virtual DriveStatus poll() = 0;
    virtual std::optional<TableOfContents> readToc() = 0;

    // Reads `count` CD-DA sectors starting at `lsn` into `out` (at least count * 2352 bytes)
    // as little-endian 16-bit stereo. False when any of them could not be read.
    virtual bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) = 0;

    // What the drive says of its audio reads; an image reads exactly and flags nothing.
    virtual AudioReadAbilities audioReadAbilities() { return {}; }

    // Reads like readAudio and fills `errors` (at least count * kC2BytesPerSector bytes) with
    // the drive's C2 error pointers: bit 7 - (i % 8) of errors[i / 8] is set when byte i of
    // the audio is one the drive could not correct. False when any sector could not be read,
    // or the drive cannot report them.
    virtual bool readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors)
    {
        (void)lsn, (void)count, (void)out, (void)errors;
        return false;
    }

    virtual bool eject() = 0;
    virtual bool closeTray() = 0;
    // False for what has no tray to open, a disc image: eject() can never do anything there.
    virtual bool hasTray() const { return true; }

    // Asks a real drive to spin at `speed` times CD speed; images ignore it.
    virtual void setReadSpeed(int speed) { (void)speed; }

    // The titles the disc in the drive carries (CD-TEXT), by position as in readToc(); none
    // when it carries none or the drive cannot tell.
    virtual std::optional<DiscText> readText() { return std::nullopt; }

    // The drive's vendor and model, which its read offset goes with; none for a disc image,
    // which reads every sample where it is, or a drive that does not say.
    virtual std::optional<DriveIdentity> identity() { return std::nullopt; }

    // False for what never changes by itself, a disc image: nothing needs to watch it.
    virtual bool canChange() const { return true; }
};

// Opens the drive or disc image named by a designation; null when nothing can be opened there.
using DriveOpener = std::function<std::unique_ptr<CdDrive>(const QString &designation)>;
// Says why an opener found nothing to open at a designation.
using RefusalExplainer = std::function<PlayerReason(const QString &designation)>;

}  // namespace rondalin
