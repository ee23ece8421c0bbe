// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "device/drives/cd_drive.h"

namespace rondalin {

// The largest read offset taken, in samples either way: the databases' own limit, inside the
// samples their sums leave out at the disc's two ends.
constexpr int kLargestReadOffset = 2940;

// A drive whose read offset is corrected: it gives, for each sector asked for, the disc's own
// samples. A drive with a read offset of +o, asked for sample p, gives the disc's p - o, so
// the samples of sector n are read from the drive's stream o samples on. Samples before the
// disc's start or past its lead-out, which no drive reads, are silence; with an offset inside
// kLargestReadOffset they fall where the checks leave samples out.
class OffsetCorrectedDrive : public CdDrive {
public:
    OffsetCorrectedDrive(std::shared_ptr<CdDrive> drive, int offsetSamples);

    // `drive` with `offsetSamples` corrected; the drive itself for 0, null for null.
    static std::shared_ptr<CdDrive> around(std::shared_ptr<CdDrive> drive, int offsetSamples);

    DriveStatus poll() override { return m_drive->poll(); }
    std::optional<TableOfContents> readToc() override { return m_drive->readToc(); }
    std::optional<DiscText> readText() override { return m_drive->readText(); }
    AudioReadAbilities audioReadAbilities() override { return m_drive->audioReadAbilities(); }
    bool eject() override { return m_drive->eject(); }
    bool closeTray() override { return m_drive->closeTray(); }
    bool hasTray() const override { return m_drive->hasTray(); }
    void setReadSpeed(int speed) override { m_drive->setReadSpeed(speed); }
    bool canChange() const override { return m_drive->canChange(); }
    std::optional<DriveIdentity> identity() override { return m_drive->identity(); }

    bool readAudio(std::int32_t lsn, int count, std::span<std::byte> out) override;
    bool readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out, std::span<std::uint8_t> errors) override;

private:
    // Reads what [lsn, lsn + count) needs from the drive into m_read (and m_errors), and says
    // where the wanted samples begin in it.
    bool readShifted(std::int32_t lsn, int count, bool withErrors, std::size_t &firstSample);

    std::shared_ptr<CdDrive> m_drive;
    int m_offset = 0;
    std::mutex m_mutex;
    std::optional<std::int32_t> m_leadOutLsn;
    std::vector<std::byte> m_read;
    std::vector<std::uint8_t> m_errors;
};

}  // namespace rondalin
