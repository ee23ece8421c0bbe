// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/fidelity/read_offset.h"

#include <algorithm>
#include <cstring>

namespace rondalin {

namespace {

constexpr int kSamplesPerSector = kBytesPerSector / 4;

std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

}  // namespace

OffsetCorrectedDrive::OffsetCorrectedDrive(std::shared_ptr<CdDrive> drive, int offsetSamples)
    : m_drive(std::move(drive)), m_offset(std::clamp(offsetSamples, -kLargestReadOffset, kLargestReadOffset))
{
}

std::shared_ptr<CdDrive> OffsetCorrectedDrive::around(std::shared_ptr<CdDrive> drive, int offsetSamples)
{
    if (!drive || offsetSamples == 0)
        return drive;
    return std::make_shared<OffsetCorrectedDrive>(std::move(drive), offsetSamples);
}

bool OffsetCorrectedDrive::readShifted(std::int32_t lsn, int count, bool withErrors, std::size_t &firstSample)
{
    if (!m_leadOutLsn) {
        const auto toc = m_drive->readToc();
        if (!toc)
            return false;
        m_leadOutLsn = toc->leadOutLsn;
    }
    const std::int64_t firstWanted = std::int64_t{lsn} * kSamplesPerSector + m_offset;
    const std::int64_t endWanted = firstWanted + std::int64_t{count} * kSamplesPerSector;
    const std::int64_t firstSector = floorDivide(firstWanted, kSamplesPerSector);
    const std::int64_t endSector = floorDivide(endWanted + kSamplesPerSector - 1, kSamplesPerSector);
    const auto sectors = static_cast<std::size_t>(endSector - firstSector);
    firstSample = static_cast<std::size_t>(firstWanted - firstSector * kSamplesPerSector);
    m_read.assign(sectors * kBytesPerSector, std::byte{0});
    if (withErrors)
        m_errors.assign(sectors * kC2BytesPerSector, 0);
    // Only what is on the disc is asked of the drive; the rest stays silence.
    const std::int64_t from = std::max<std::int64_t>(firstSector, 0);
    const std::int64_t to = std::min<std::int64_t>(endSector, *m_leadOutLsn);
    if (from >= to)
        return true;
    const auto skip = static_cast<std::size_t>(from - firstSector);
    const auto n = static_cast<int>(to - from);
    const std::span<std::byte> into = std::span(m_read).subspan(skip * kBytesPerSector, static_cast<std::size_t>(n) * kBytesPerSector);
    if (!withErrors)
        return m_drive->readAudio(static_cast<std::int32_t>(from), n, into);
    return m_drive->readAudioWithErrors(static_cast<std::int32_t>(from), n, into,
                                        std::span(m_errors).subspan(skip * kC2BytesPerSector,
                                                                    static_cast<std::size_t>(n) * kC2BytesPerSector));
}

bool OffsetCorrectedDrive::readAudio(std::int32_t lsn, int count, std::span<std::byte> out)
{
    std::lock_guard lock(m_mutex);
    const auto bytes = static_cast<std::size_t>(count) * kBytesPerSector;
    std::size_t first = 0;
    if (count <= 0 || lsn < 0 || out.size() < bytes || !readShifted(lsn, count, false, first))
        return false;
    std::memcpy(out.data(), m_read.data() + first * 4, bytes);
    return true;
}

bool OffsetCorrectedDrive::readAudioWithErrors(std::int32_t lsn, int count, std::span<std::byte> out,
                                               std::span<std::uint8_t> errors)
{
    std::lock_guard lock(m_mutex);
    const auto sectors = static_cast<std::size_t>(count);
    std::size_t first = 0;
    if (count <= 0 || lsn < 0 || out.size() < sectors * kBytesPerSector || errors.size() < sectors * kC2BytesPerSector ||
        !readShifted(lsn, count, true, first))
        return false;
    std::memcpy(out.data(), m_read.data() + first * 4, sectors * kBytesPerSector);
    // A bit for each byte: a sample's four bits move with it, half a byte at a time.
    std::fill(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(sectors * kC2BytesPerSector), std::uint8_t{0});
    const std::size_t firstBit = first * 4;
    for (std::size_t bit = 0; bit < sectors * kBytesPerSector; ++bit) {
        const std::size_t from = firstBit + bit;
        if ((m_errors[from / 8] >> (7 - from % 8)) & 1)
            errors[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
    return true;
}

}  // namespace rondalin
