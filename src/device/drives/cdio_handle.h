// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/drives/cd_drive.h"

struct _CdIo;

namespace rondalin {

// Which libcdio driver opens a source. libcdio's toc and nrg parsers are never asked: they
// fail on small malformed files in ways no check of ours could rule out in full, so toc files
// reach libcdio as the cue sheets we write from them, and nrg images are not taken.
enum class CdioSource {
    Device,    // a real drive
    CueSheet,  // a cue sheet of our own writing, after its image passed our checks
};

// The one owner of a libcdio handle and the only place that calls libcdio. Its return codes
// and sentinels become the optional and enum values below here and nowhere else.
//
// libcdio keeps process-wide state (its driver table and a logger that is not re-entrant), so
// every call made through this class is serialised on one library-wide lock.
class CdioHandle {
public:
    enum class Tray { Open, Closed, Unknown };
    enum class MediaChange { Changed, Unchanged, Unknown };
    enum class Readiness { Ready, NoMedium, BecomingReady };
    enum class TrackKind { Audio, Data };
    enum class TextField { Title, Performer };

    CdioHandle() = default;
    ~CdioHandle();
    CdioHandle(CdioHandle &&other) noexcept;
    CdioHandle &operator=(CdioHandle &&other) noexcept;
    CdioHandle(const CdioHandle &) = delete;
    CdioHandle &operator=(const CdioHandle &) = delete;

    // A closed handle when libcdio cannot open `source`.
    static CdioHandle open(const std::string &source, CdioSource kind);

    // How many assertions libcdio has reported since the program started. Our checks are
    // meant to keep it at 0; tests and fuzzing watch it.
    static std::uint64_t libraryAssertions();

    // The system's CD drives, in libcdio's order.
    static std::vector<std::string> systemDrives();

    // Closes the tray of the drive at `device`; libcdio does this by name, not by handle.
    static bool closeTray(const std::string &device);

    bool isOpen() const { return m_cdio != nullptr; }

    Tray trayStatus() const;
    // False only when the drive answers that it is not ready (no disc, or one still spinning
    // up); the answer comes at once, where reading the table would wait for the spin-up.
    bool unitReady() const { return readiness() == Readiness::Ready; }
    // The same, telling a drive that has no disc from one whose disc is still spinning up.
    Readiness readiness() const;
    MediaChange mediaChanged();

    std::optional<int> firstTrackNumber() const;
    std::optional<int> trackCount() const;
    std::optional<std::int32_t> trackStart(int number) const;
    std::optional<std::int32_t> leadOut() const;
    std::optional<TrackKind> trackKind(int number) const;
    // The sessions a real drive's lead-in lists (READ TOC's full table), each with its first and
    // last track and its lead-out; none when the drive does not answer or the answer does not
    // hold together. Checked against the track table by the caller.
    std::optional<std::vector<TocSession>> sessions() const;
    // The first sector of the last session's first track, as the drive's driver gives it.
    std::optional<std::int32_t> lastSessionStart() const;

    // The disc's CD-TEXT packs as the lead-in holds them (18 bytes each, header taken off), read
    // from a real drive; none when there are none or the drive does not answer.
    std::optional<std::vector<std::uint8_t>> cdTextPacks() const;

    // Whether audio track `number` was mastered with pre-emphasis (its control field's bit).
    std::optional<bool> trackPreEmphasis(int number) const;

    // What a real drive's capabilities page says of its audio reads; none for an image, or a
    // drive that does not answer.
    struct AudioReadAbilities {
        bool c2Pointers = false;     // READ CD can return C2 error pointers
        bool accurateStream = false; // audio reads start exactly at the sector asked for
    };
    std::optional<AudioReadAbilities> audioReadAbilities() const;

    // The vendor and product INQUIRY gives, as their bytes; none for an image or no answer.
    std::optional<std::pair<std::string, std::string>> inquiryIdentity() const;

    // A CD-TEXT field of track `number`, or of the disc for 0, as libcdio gives it (UTF-8);
    // none when the disc carries no CD-TEXT or not this field.
    std::optional<std::string> cdText(TextField field, int number) const;

    // Reads `count` raw CD-DA sectors into `out`, which holds at least count * 2352 bytes.
    bool readAudioSectors(std::int32_t lsn, int count, void *out) const;

    // Reads `count` CD-DA sectors through READ CD with their C2 error pointers: each sector's
    // 2352 bytes followed by its 294 bytes of pointers, into `out` (count * 2646 bytes).
    bool readAudioSectorsWithC2(std::int32_t lsn, int count, void *out) const;

    // How one READ CD command of ours fared: read; refused for what it asked (the kernel would
    // not pass a transfer that long, or the drive called the command invalid), so the same
    // sectors may still read in shorter commands; or failed on the disc (a scratch, no disc).
    enum class CommandRead { Done, Refused, Failed };
    // Reads `count` CD-DA sectors (each followed by its C2 pointers when `withC2`, as above)
    // in one READ CD command. libcdio's own reads cut every request into commands of 16
    // sectors; this sends it whole.
    CommandRead readAudioCommand(std::int32_t lsn, int count, bool withC2, void *out) const;

    // The most bytes the kernel passes in one command to the drive at `device`: its request
    // queue's limit (BLKSECTGET, /sys/block/<drive>/queue/max_sectors_kb), asked on a
    // descriptor of our own; none when the node does not say.
    static std::optional<std::size_t> largestTransfer(const std::string &device);

    // Ejects the disc. libcdio frees the handle when the eject works, and also when the driver
    // cannot eject at all, so the handle may be closed afterwards.
    bool eject();

    bool setSpeed(int speed) const;

private:
    explicit CdioHandle(_CdIo *cdio) : m_cdio(cdio) {}

    _CdIo *m_cdio = nullptr;
};

}  // namespace rondalin
