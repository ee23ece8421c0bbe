// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/fidelity/faithful_drive.h"

#include <algorithm>
#include <cstring>

#include "device/fidelity/c2_concealment.h"
#include "device/fidelity/read_stitcher.h"

namespace rondalin {

namespace {

constexpr int kFramesPerSector = kBytesPerSector / 4;
// A read lands up to a sector either way of where it was asked for, and so did the first read
// of the play, which the stream keeps to: two sectors either way from where the stream goes on.
constexpr int kMaxSlipFrames = 2 * kFramesPerSector;
constexpr int kSectorsBefore = 3;  // asked for before a stitched read: the window, and the slip
constexpr int kSectorsAfter = 2;   // and after it, for a read that lands early
// A drive places each READ CD command anew, and a read longer than the drive's transfers goes
// to it as several: a piece stitched on is never longer than one command of 16 sectors, which
// every drive's transfer takes.
constexpr int kSectorsPerCommand = 16;
constexpr int kEndOfDiscAttempts = 4;
constexpr std::size_t kTailFrames = 2 * kFramesPerSector;

std::vector<std::uint32_t> framesOf(std::span<const std::byte> bytes)
{
    std::vector<std::uint32_t> frames(bytes.size() / 4);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 4);
    return frames;
}

}  // namespace

std::shared_ptr<CdDrive> FaithfulDrive::around(std::shared_ptr<CdDrive> drive)
{
    if (!drive)
        return nullptr;
    return std::make_shared<FaithfulDrive>(std::move(drive));
}

FaithfulDrive::Report FaithfulDrive::report() const
{
    std::lock_guard lock(m_mutex);
    return m_report;
}

bool FaithfulDrive::readAudio(std::int32_t lsn, int count, std::span<std::byte> out)
{
    std::lock_guard lock(m_mutex);
    if (count <= 0 || out.size() < static_cast<std::size_t>(count) * kBytesPerSector)
        return false;
    if (!m_learnt)
        learnDrive();
    const std::span<std::byte> sectors = out.first(static_cast<std::size_t>(count) * kBytesPerSector);
    const Report before = m_report;
    const bool read = m_abilities.accurateStream ? readConcealed(lsn, count, sectors) : readStitched(lsn, count, sectors);
    if (!read) {
        m_tailEndLsn = -1;
        m_filterNextLsn = -1;
        return false;
    }
    if (m_tap) {
        // Concealed samples are not the disc's. On a drive whose reads slip, stitching keeps
        // the stream whole, but only where its first read landed: every read stitched on
        // carries that landing's slip, which nothing here can measure, so none of them is the
        // disc's own to the sample for certain.
        const bool uncertain = m_report.concealedSamples != before.concealedSamples || !m_abilities.accurateStream;
        m_tap->heard(lsn, sectors, uncertain);
    }
    if (m_deEmphasisOn)
        deEmphasise(lsn, count, sectors);
    return true;
}

void FaithfulDrive::learnDrive()
{
    m_learnt = true;
    m_abilities = m_drive->audioReadAbilities();
    const auto toc = m_drive->readToc();
    if (!toc)
        return;
    m_leadOutLsn = toc->leadOutLsn;
    for (std::size_t i = 0; i < toc->tracks.size(); ++i) {
        const TocEntry &entry = toc->tracks[i];
        const std::int32_t end = trackEndLsn(*toc, i);
        if (entry.isAudio && entry.preEmphasis && end > entry.startLsn)
            m_emphasised.emplace_back(entry.startLsn, end);
    }
}

bool FaithfulDrive::readConcealed(std::int32_t lsn, int count, std::span<std::byte> out)
{
    if (!m_abilities.c2Pointers)
        return m_drive->readAudio(lsn, count, out);
    // Kept at the longest read's size, a shorter read using the front of it: reads of changing
    // lengths neither allocate nor zero it again, and the drive writes all it is given.
    const std::size_t errorBytes = static_cast<std::size_t>(count) * kC2BytesPerSector;
    if (m_errors.size() < errorBytes)
        m_errors.resize(errorBytes);
    const std::span<std::uint8_t> errors = std::span(m_errors).first(errorBytes);
    // Whole: the drive sends it in commands as long as its transfers allow.
    const bool read = m_drive->readAudioWithErrors(lsn, count, out, errors);
    m_errorsWorked = m_errorsWorked || read;
    if (read) {
        const ConcealmentCount concealed = concealFlaggedSamples(out, errors);
        m_report.concealedSamples += static_cast<std::int64_t>(concealed.bridged + concealed.faded);
        return true;
    }
    // A drive whose C2 reads have never worked is read the plain way; once they have, a
    // failure is the disc's, and a second read of it would only cost the time again.
    if (m_errorsWorked)
        return false;
    m_abilities.c2Pointers = false;
    return m_drive->readAudio(lsn, count, out);
}

bool FaithfulDrive::readStitched(std::int32_t lsn, int count, std::span<std::byte> out)
{
    for (int done = 0; done < count;) {
        const std::int32_t at = lsn + done;
        const std::span<std::byte> rest = out.subspan(static_cast<std::size_t>(done) * kBytesPerSector);
        const bool goesOn = at == m_tailEndLsn && m_tail.size() >= static_cast<std::size_t>(kStitchWindowFrames);
        if (!goesOn) {
            // A new start: nothing to match against, so the read is taken where it landed.
            const int n = std::min(count - done, kSectorsPerCommand);
            if (!readConcealed(at, n, rest.first(static_cast<std::size_t>(n) * kBytesPerSector)))
                return false;
            keepTail(rest.first(static_cast<std::size_t>(n) * kBytesPerSector), at + n);
            done += n;
            continue;
        }
        const int n = std::min(count - done, kSectorsPerCommand - kSectorsBefore - kSectorsAfter);
        if (!readPiece(at, n, rest.first(static_cast<std::size_t>(n) * kBytesPerSector)))
            return false;
        done += n;
    }
    return true;
}

bool FaithfulDrive::readPiece(std::int32_t lsn, int count, std::span<std::byte> out)
{
    const int before = std::min(kSectorsBefore, lsn);
    const int after = std::clamp(m_leadOutLsn - (lsn + count), 0, kSectorsAfter);
    const int total = before + count + after;
    m_read.resize(static_cast<std::size_t>(total) * kBytesPerSector);
    if (!readConcealed(lsn - before, total, m_read)) {
        // The sectors around may be the bad ones: the read as asked, unmatched.
        if (!readConcealed(lsn, count, out))
            return false;
        ++m_report.unmatchedReads;
        keepTail(out, lsn + count);
        return true;
    }
    const int lead = before * kFramesPerSector;
    std::vector<std::uint32_t> stitched(static_cast<std::size_t>(count) * kFramesPerSector);
    // At the end of the disc a read that landed early cannot reach the last frames, and the
    // drive refuses to read past them: such a piece is read again, up to a few times, for a
    // landing that does.
    for (int attempt = 0;; ++attempt) {
        const std::vector<std::uint32_t> read = framesOf(m_read);
        const std::optional<int> slip = findReadSlip(m_tail, read, lead, kMaxSlipFrames);
        const bool whole = takeFromSlippedRead(read, lead, slip.value_or(0), stitched) == stitched.size();
        if (whole || !slip || attempt + 1 == kEndOfDiscAttempts || !readConcealed(lsn - before, total, m_read)) {
            ++m_report.stitchedReads;
            if (!slip)
                ++m_report.unmatchedReads;
            else if (*slip != 0)
                ++m_report.slippedReads;
            break;
        }
    }
    std::memcpy(out.data(), stitched.data(), stitched.size() * 4);
    keepTail(out, lsn + count);
    return true;
}

void FaithfulDrive::keepTail(std::span<const std::byte> stitched, std::int32_t endLsn)
{
    const std::vector<std::uint32_t> frames = framesOf(stitched);
    if (m_tailEndLsn + static_cast<std::int32_t>(frames.size() / kFramesPerSector) != endLsn)
        m_tail.clear();  // not a continuation: only the new frames make the tail
    m_tail.insert(m_tail.end(), frames.begin(), frames.end());
    if (m_tail.size() > kTailFrames)
        m_tail.erase(m_tail.begin(), m_tail.end() - static_cast<std::ptrdiff_t>(kTailFrames));
    m_tailEndLsn = endLsn;
}

void FaithfulDrive::deEmphasise(std::int32_t lsn, int count, std::span<std::byte> out)
{
    const std::int32_t end = lsn + count;
    for (const auto &[first, last] : m_emphasised) {
        const std::int32_t from = std::max(first, lsn);
        const std::int32_t to = std::min(last, end);
        if (from >= to)
            continue;
        if (from != m_filterNextLsn)
            m_filter.reset();
        m_filter.process(out.subspan(static_cast<std::size_t>(from - lsn) * kBytesPerSector,
                                     static_cast<std::size_t>(to - from) * kBytesPerSector));
        m_report.deEmphasisedFrames += std::int64_t{to - from} * kFramesPerSector;
        m_filterNextLsn = to;
    }
}

}  // namespace rondalin
