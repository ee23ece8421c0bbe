// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "device/drives/cd_drive.h"
#include "device/fidelity/de_emphasis.h"
#include "verify/sector_tap.h"

namespace rondalin {

// A drive whose audio comes out as it was pressed, around the drive that reads it:
//
// - on a drive that does not report an accurate stream, reads are asked for in pieces, each
//   from three sectors before where it should go on to two after and stitched onto the one before it (read_stitcher),
//   so that no sample is lost or doubled however the read slipped;
// - on a drive that reports C2 error pointers, they are read with the audio and the samples
//   they flag are concealed (c2_concealment); without them, samples play as read;
// - the tracks the table of contents marks as pre-emphasised go through de-emphasis, from
//   their first sample to their last, and every other sample stays as read.
//
// One is made for each play, on the reader's thread's side: readAudio() is called by one
// thread at a time and in the order of the play, which is what lets it keep the end of the
// stream and the filter's state from one read to the next. It asks the drive what it can do
// and reads the table once, at its first read. Every other member goes straight to the drive.
class FaithfulDrive : public CdDrive {
public:
    explicit FaithfulDrive(std::shared_ptr<CdDrive> drive) : m_drive(std::move(drive)) {}

    // `drive` wrapped; null stays null.
    static std::shared_ptr<CdDrive> around(std::shared_ptr<CdDrive> drive);

    DriveStatus poll() override { return m_drive->poll(); }
    std::optional<TableOfContents> readToc() override { return m_drive->readToc(); }
    std::optional<DiscText> readText() override { return m_drive->readText(); }
    bool eject() override { return m_drive->eject(); }
    bool closeTray() override { return m_drive->closeTray(); }
    bool hasTray() const override { return m_drive->hasTray(); }
    void setReadSpeed(int speed) override { m_drive->setReadSpeed(speed); }
    bool canChange() const override { return m_drive->canChange(); }

    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override;

    // Tells `tap` of every sector read, before de-emphasis; set before the first read.
    void setTap(std::shared_ptr<SectorTap> tap) { m_tap = std::move(tap); }
    // Whether pre-emphasised tracks come out de-emphasised (for listening, the default) or as
    // the disc holds them (for saving, where the disc's own samples are what is checked).
    void setDeEmphasis(bool on) { m_deEmphasisOn = on; }

    // What it has done so far, for the tests and the bench.
    struct Report {
        std::int64_t stitchedReads = 0;   // reads matched against the one before
        std::int64_t slippedReads = 0;    // of which had slipped
        std::int64_t unmatchedReads = 0;  // found nowhere near, taken as read
        std::int64_t concealedSamples = 0;
        std::int64_t deEmphasisedFrames = 0;
    };
    Report report() const;

private:
    // Each is called with m_mutex held.
    void learnDrive();
    bool readConcealed(std::int32_t lsn, int count, std::span<std::byte> out);
    bool readStitched(std::int32_t lsn, int count, std::span<std::byte> out);
    bool readPiece(std::int32_t lsn, int count, std::span<std::byte> out);
    void keepTail(std::span<const std::byte> stitched, std::int32_t endLsn);
    void deEmphasise(std::int32_t lsn, int count, std::span<std::byte> out);

    std::shared_ptr<CdDrive> m_drive;
    mutable std::mutex m_mutex;
    bool m_learnt = false;
    AudioReadAbilities m_abilities;
    bool m_errorsWorked = false;  // a read with C2 pointers has worked on this drive
    std::int32_t m_leadOutLsn = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_emphasised;  // [first, end) sectors
    std::vector<std::uint32_t> m_tail;  // the end of the stream stitched so far, in frames
    std::int32_t m_tailEndLsn = -1;     // the sector it ends before; -1 when there is none
    DeEmphasisFilter m_filter;
    std::int32_t m_filterNextLsn = -1;  // where the filter's state goes on from
    std::vector<std::byte> m_read;
    std::vector<std::uint8_t> m_errors;
    Report m_report;
    std::shared_ptr<SectorTap> m_tap;
    bool m_deEmphasisOn = true;
};

}  // namespace rondalin
