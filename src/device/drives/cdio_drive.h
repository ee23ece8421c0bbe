// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/drives/cd_drive.h"
#include "device/drives/cdio_handle.h"
#include "device/drives/checked_image.h"
#include "disc/reason.h"

struct stat;

namespace rondalin {

// A user may not read the device node `node` at `designation`: the reason, naming the group
// that may read it when joining one would help.
PlayerReason permissionReason(const QString &designation, const struct stat &node);

// A real CD drive or a disc image (cue/bin, cdrdao toc) read through libcdio; an image of one
// file a track or of WAVE files, which libcdio cannot read, is read from its checked files.
// A drive's table of contents carries its sessions, and its CD-TEXT is read from the packs.
//
// An image passes our own checks before libcdio sees it (CheckedImage), its table of contents
// is read when it is opened, and an image whose table does not fit its data or its sheet does
// not open. Nero images are not taken. It is watched only by a look at its bin's size and
// links: a bin cut, grown or removed under the player is a disc taken out, and the image is
// read afresh from its designation, then and whenever the files it names change again. A
// real drive is watched for an open tray and a changed disc, and its handle is opened afresh
// for every new disc because libcdio keeps the first table of contents it reads for as long
// as a handle lives.
class CdioDrive : public CdDrive {
public:
    // Null when nothing can be opened at `designation`: not a block device nor the name of
    // an image, or an image that is missing, malformed or inconsistent with its data.
    static std::unique_ptr<CdDrive> open(const QString &designation);
    // Why open() found nothing at `designation`, looked at afresh: no drive there, one this
    // user may not read (and the group that may), or the check a disc image did not pass.
    static PlayerReason whyNotOpened(const QString &designation);

    DriveStatus poll() override;
    std::optional<TableOfContents> readToc() override;
    std::optional<DiscText> readText() override;
    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override;
    AudioReadAbilities audioReadAbilities() override;
    bool readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors) override;
    bool eject() override;
    bool closeTray() override;
    bool hasTray() const override { return !m_isImage; }
    void setReadSpeed(int speed) override;
    std::optional<DriveIdentity> identity() override;

private:
    CdioDrive(std::string source, bool isImage);

    // For images, called with m_mutex held or by open(): reads the image afresh from its
    // designation; false, and nothing held, when it no longer passes.
    bool openImage();
    void watchImage();

    // For real drives; each is called with m_mutex held, or by open() before anyone else
    // can reach the drive.
    void watchDevice();
    void reopenDevice();
    const std::optional<TableOfContents> &currentToc();
    // Reads `count` sectors of a real drive (with their C2 pointers when `withC2`) into `out`
    // in READ CD commands as long as the kernel passes (of 16 sectors once the drive refused a
    // longer one); none when the kernel does not say or the drive refuses even those, and the
    // read is libcdio's own.
    std::optional<bool> readInLongCommands(std::int32_t lsn, int count, bool withC2, std::byte *out);

    std::mutex m_mutex;
    std::string m_source;  // the designation's bytes
    bool m_isImage = false;
    std::optional<CheckedImage> m_image;  // for a disc image that is there: what it was checked to hold
    std::vector<std::int64_t> m_namedFiles;  // how the image's files looked when it was last read
    CdioHandle m_handle;
    std::optional<TableOfContents> m_toc;  // the disc in the drive, once read
    bool m_trayOpen = false;
    bool m_notReady = false;  // the drive said its disc is spinning up at the last look
    ImageCheck m_refusedBy = ImageCheck::None;  // for an image: why it was last not taken
    bool m_changePending = false;  // a disc change seen since poll() last reported one
    // For a real drive: the most bytes one command may carry (0 when the kernel does not
    // say), found at its first read; and whether the drive refused a command that long, so
    // that its commands are of 16 sectors from then on.
    std::optional<std::size_t> m_commandBytes;
    bool m_refusedLongCommands = false;
    std::vector<std::byte> m_c2Blocks;  // a read with C2 pointers lands here, sector by sector
};

}  // namespace rondalin
