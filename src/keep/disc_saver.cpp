// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/disc_saver.h"

#include <algorithm>
#include <utility>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <sys/statvfs.h>
#include <unistd.h>

#include "device/fidelity/faithful_drive.h"
#include "device/fidelity/read_offset.h"
#include "keep/file_names.h"
#include "keep/flac_track_writer.h"
#include "keep/keep_folder.h"
#include "keep/stream_placement.h"
#include "verify/sector_tap.h"

namespace rondalin {

namespace {

// Counts the sectors of the track in hand that are not the disc's own for certain, and tells
// the caller's tap what it is told.
class SavingTap : public SectorTap {
public:
    explicit SavingTap(std::shared_ptr<SectorTap> next) : m_next(std::move(next)) {}

    void heard(std::int32_t lsn, std::span<const std::byte> sectors, bool uncertain) override
    {
        if (uncertain) {
            std::lock_guard lock(m_mutex);
            m_uncertain += static_cast<std::int64_t>(sectors.size() / kBytesPerSector);
        }
        if (m_next)
            m_next->heard(lsn, sectors, uncertain);
    }
    void silenced(std::int32_t lsn, std::int32_t count) override
    {
        if (m_next)
            m_next->silenced(lsn, count);
    }
    std::int64_t takeUncertain()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_uncertain, 0);
    }

private:
    std::shared_ptr<SectorTap> m_next;
    std::mutex m_mutex;
    std::int64_t m_uncertain = 0;
};

constexpr const char *kNotExact = "no: some samples could not be read and were concealed or silenced";

// How a write that failed with `error` ends the save; 0 is the encoder's own failure.
SaveReport::Ending endingForWriteError(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return SaveReport::Ending::NoSpace;
    return error != 0 ? SaveReport::Ending::WriteFailed : SaveReport::Ending::EncoderFailed;
}

bool discIsThere(CdDrive &drive)
{
    return drive.poll().state == DriveState::DiscPresent;
}

// Reads [lsn, lsn + count) into `out`, a sector at a time where the whole would not read;
// the sectors never read are silence and counted in `unread`. False when the disc is gone.
bool readBlock(CdDrive &drive, SectorTap &tap, std::int32_t lsn, int count, int tries, std::span<std::byte> out,
               std::int64_t &unread, bool &readAgain)
{
    readAgain = false;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (drive.readAudio(lsn, count, out))
            return true;
        readAgain = true;
    }
    if (!discIsThere(drive))
        return false;
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        const std::span<std::byte> sector = out.subspan(static_cast<std::size_t>(i) * kBytesPerSector, kBytesPerSector);
        bool read = false;
        for (int attempt = 0; attempt < tries && !read; ++attempt)
            read = drive.readAudio(lsn + i, 1, sector);
        if (!read) {
            std::fill(sector.begin(), sector.end(), std::byte{0});
            tap.silenced(lsn + i, 1);
            ++missing;
        }
    }
    unread += missing;
    // Nothing of the block read: the disc may have gone meanwhile.
    return missing < count || discIsThere(drive);
}

// The stream of a drive whose reads slip, read on ahead of what goes to the files: a track's
// samples are held until its sector 450 has been read and the record has said where the stream
// lies, then handed out moved into place. Reads are cut at the tracks' edges, so that what a
// read concealed or could not read is known for the track it belongs to.
class PlacedStream {
public:
    PlacedStream(FaithfulDrive &drive, SectorTap &tap, const std::vector<KeptTrack> &tracks,
                 const SaveOptions::AccurateRipRecord &record, int block, int tries)
        : m_drive(drive), m_tap(tap), m_tracks(tracks), m_record(record), m_block(block), m_tries(tries),
          m_reads(tracks.size())
    {
    }

    struct Reads {
        bool concealed = false;
        std::int64_t unread = 0;
    };

    // Places track `index`, reading on as far as its sector 450 needs; false when the disc is gone.
    bool beginTrack(std::size_t index)
    {
        const KeptTrack &track = m_tracks[index];
        const std::int64_t start = std::int64_t{track.startLsn} * kSamplesPerSector;
        if (m_nextLsn < track.startLsn || m_heldFrom > start) {
            // Not where the stream goes on: it begins anew here, and lands anew.
            m_held.clear();
            m_heldFrom = start;
            m_nextLsn = track.startLsn;
            m_lateBy.reset();
        }
        StreamPlacement found;
        if (track.sectors > kFrame450Sector) {
            const std::int64_t sector450 = start + std::int64_t{kFrame450Sector} * kSamplesPerSector;
            if (!readOn(sector450 + kSamplesPerSector + kLargestMisplacement))
                return false;
            const std::vector<std::uint32_t> wanted =
                frame450sOf(m_record.blocks, m_record.id, static_cast<int>(index) + 1);
            found = placeStream(m_held, m_heldFrom, sector450, kLargestMisplacement, wanted);
        }
        using From = KeptTrackResult::Placement::From;
        m_placement = {};
        if (found.found == StreamPlacement::Found::Placed) {
            m_lateBy = found.lateBy;
            m_placement.lateBy = found.lateBy;
            m_placement.from = From::Sector450;
        } else if (m_lateBy) {
            // Too short to have a sector 450, or not found by it: where the stream was last
            // found, if it has not landed anew since; the record's sums then say whether it was.
            m_placement.lateBy = *m_lateBy;
            m_placement.from = From::StreamBefore;
        }
        return true;
    }

    // The sectors [lsn, lsn + count) of the track in hand, moved into place; the samples the
    // stream does not hold (before its first read, past the disc's end) are silence. False
    // when the disc is gone.
    bool take(std::int32_t lsn, int count, std::span<std::byte> out)
    {
        const std::int64_t from = std::int64_t{lsn} * kSamplesPerSector;
        const std::int64_t to = from + std::int64_t{count} * kSamplesPerSector;
        const int late = m_placement.lateBy;
        if (!readOn(to + late))
            return false;
        const std::int64_t heldEnd = m_heldFrom + static_cast<std::int64_t>(m_held.size());
        for (std::int64_t q = from; q < to; ++q) {
            const std::int64_t p = q + late;
            std::uint32_t sample = 0;
            if (p >= m_heldFrom && p < heldEnd)
                sample = m_held[static_cast<std::size_t>(p - m_heldFrom)];
            else
                ++m_placement.silentSamples;
            std::memcpy(out.data() + static_cast<std::size_t>(q - from) * 4, &sample, 4);
        }
        // What comes next needs nothing from before here but the widest misplacement.
        const std::int64_t keepFrom = to - 2 * std::int64_t{kLargestMisplacement};
        const auto drop = static_cast<std::size_t>(std::clamp<std::int64_t>(keepFrom - m_heldFrom, 0,
                                                                           static_cast<std::int64_t>(m_held.size())));
        m_held.erase(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(drop));
        m_heldFrom += static_cast<std::int64_t>(drop);
        return true;
    }

    KeptTrackResult::Placement placement() const { return m_placement; }
    Reads readsOf(std::size_t index) const { return m_reads[index]; }

private:
    // The track that sector `lsn` belongs to.
    std::optional<std::size_t> trackAt(std::int32_t lsn) const
    {
        for (std::size_t i = 0; i < m_tracks.size(); ++i) {
            if (lsn >= m_tracks[i].startLsn && std::int64_t{lsn} < std::int64_t{m_tracks[i].startLsn} + m_tracks[i].sectors)
                return i;
        }
        return std::nullopt;
    }

    // Reads on until the stream holds the samples before `until`, or reaches the end of the
    // tracks it runs through. False when the disc is gone.
    bool readOn(std::int64_t until)
    {
        while (m_heldFrom + static_cast<std::int64_t>(m_held.size()) < until) {
            const std::optional<std::size_t> index = trackAt(m_nextLsn);
            if (!index)
                return true;
            const KeptTrack &track = m_tracks[*index];
            const int count = static_cast<int>(
                std::min<std::int64_t>(m_block, std::int64_t{track.startLsn} + track.sectors - m_nextLsn));
            m_buffer.resize(static_cast<std::size_t>(count) * kBytesPerSector);
            const FaithfulDrive::Report before = m_drive.report();
            Reads &reads = m_reads[*index];
            bool readAgain = false;
            if (!readBlock(m_drive, m_tap, m_nextLsn, count, m_tries, m_buffer, reads.unread, readAgain))
                return false;
            const FaithfulDrive::Report after = m_drive.report();
            // A read that failed, or a piece stitching could not match, starts the stream where
            // the next read lands: the place found before no longer holds.
            if (readAgain || after.unmatchedReads != before.unmatchedReads)
                m_lateBy.reset();
            reads.concealed = reads.concealed || after.concealedSamples != before.concealedSamples;
            const std::size_t at = m_held.size();
            m_held.resize(at + m_buffer.size() / 4);
            std::memcpy(m_held.data() + at, m_buffer.data(), m_buffer.size());
            m_nextLsn += count;
        }
        return true;
    }

    FaithfulDrive &m_drive;
    SectorTap &m_tap;
    const std::vector<KeptTrack> &m_tracks;
    const SaveOptions::AccurateRipRecord &m_record;
    int m_block = 1;
    int m_tries = 1;
    std::vector<std::uint32_t> m_held;  // the stream, from the sample m_heldFrom as asked for
    std::int64_t m_heldFrom = 0;
    std::int32_t m_nextLsn = -1;  // where the stream goes on; -1 before it begins
    std::optional<int> m_lateBy;  // where the stream was last found, until it lands anew
    KeptTrackResult::Placement m_placement;  // of the track in hand
    std::vector<Reads> m_reads;              // a track each
    std::vector<std::byte> m_buffer;
};

}  // namespace

std::int64_t bytesNeededToSave(const KeptDisc &disc)
{
    std::int64_t bytes = 0;
    for (const KeptTrack &track : disc.tracks)
        bytes += std::int64_t{track.sectors} * kBytesPerSector / 100 * 101 + 64 * 1024
                 + static_cast<std::int64_t>(disc.coverBytes.size());
    return bytes + 256 * 1024;
}

SaveReport saveDisc(std::shared_ptr<CdDrive> drive, const KeptDisc &disc, const std::filesystem::path &base,
                    const SaveOptions &options, const std::function<void(const SaveProgress &)> &progress,
                    const std::atomic<bool> &cancel)
{
    SaveReport report;
    report.tracks.resize(disc.tracks.size());
    for (KeptTrackResult &result : report.tracks)
        result.why = "not reached";
    report.folderName = albumFolderName(disc.albumArtist, disc.album, disc.year);

    struct statvfs space {};
    report.bytesNeeded = bytesNeededToSave(disc);
    if (::statvfs(base.c_str(), &space) == 0
        && static_cast<std::int64_t>(space.f_bavail) * static_cast<std::int64_t>(space.f_frsize) < report.bytesNeeded) {
        report.ending = SaveReport::Ending::NoSpace;
        return report;
    }
    std::optional<KeepFolder> folder = KeepFolder::open(base, report.folderName);
    if (!folder || !drive) {
        report.ending = SaveReport::Ending::FolderRefused;
        return report;
    }

    auto tap = std::make_shared<SavingTap>(options.tap);
    auto faithful = std::make_shared<FaithfulDrive>(OffsetCorrectedDrive::around(drive, options.readOffsetSamples));
    faithful->setDeEmphasis(false);
    faithful->setTap(tap);

    SaveProgress step;
    for (const KeptTrack &track : disc.tracks)
        step.sectorsTotal += std::max<std::int32_t>(track.sectors, 0);
    const int block = std::clamp(options.blockSectors, 1, 75 * 10);
    const int tries = std::max(1, options.readTries);
    std::vector<std::byte> buffer(static_cast<std::size_t>(block) * kBytesPerSector);
    std::vector<std::uint32_t> heardFrames;
    // A drive that reads exactly needs no placing; one whose reads slip is placed by the
    // disc's record where there is one, and where the tracks kept are the record's, one for one.
    std::optional<PlacedStream> placed;
    if (options.accurateRip && options.accurateRip->id.audioTracks == static_cast<int>(disc.tracks.size())
        && !drive->audioReadAbilities().accurateStream)
        placed.emplace(*faithful, *tap, disc.tracks, *options.accurateRip, block, tries);

    bool stop = false;
    for (std::size_t index = 0; index < disc.tracks.size() && !stop; ++index) {
        const KeptTrack &track = disc.tracks[index];
        KeptTrackResult &result = report.tracks[index];
        step.track = index;
        step.result = nullptr;
        step.event = SaveProgress::Event::TrackStarted;
        if (progress)
            progress(step);
        if (cancel.load()) {
            report.ending = SaveReport::Ending::Cancelled;
            break;
        }
        if (track.sectors <= 0) {
            result.why = "empty";
            continue;
        }
        std::optional<KeepFolder::Temporary> file = folder->makeTemporary();
        if (!file) {
            report.ending = SaveReport::Ending::WriteFailed;
            report.error = errno;
            break;
        }
        const std::uint64_t frames = std::uint64_t(track.sectors) * (kBytesPerSector / 4);
        int startError = 0;
        std::unique_ptr<FlacTrackWriter> writer = FlacTrackWriter::start(
            file->fd.get(), {vorbisComments(disc, index), disc.coverBytes, disc.coverMimeType}, frames, startError);
        tap->takeUncertain();
        std::optional<SaveReport::Ending> failed;
        if (!writer) {
            report.error = startError;
            failed = endingForWriteError(startError);
        }
        if (placed && !failed && !placed->beginTrack(index))
            failed = SaveReport::Ending::DiscGone;
        const AudioTrackSpan span{track.number, static_cast<int>(index) + 1, track.startLsn,
                                  track.startLsn + track.sectors, index == 0, index + 1 == disc.tracks.size()};
        const CountedSamples counted = countedSamplesOf(span);
        AccurateRipSums sums;
        for (std::int32_t done = 0; !failed && done < track.sectors;) {
            const int count = std::min(block, track.sectors - done);
            const std::span<std::byte> out(buffer.data(), static_cast<std::size_t>(count) * kBytesPerSector);
            bool readAgain = false;
            if (placed ? !placed->take(track.startLsn + done, count, out)
                       : !readBlock(*faithful, *tap, track.startLsn + done, count, tries, out, result.unreadSectors,
                                    readAgain)) {
                failed = SaveReport::Ending::DiscGone;
                break;
            }
            if (placed) {
                heardFrames.resize(out.size() / 4);
                std::memcpy(heardFrames.data(), out.data(), out.size());
                sums += accurateRipSums(heardFrames, static_cast<std::uint32_t>(done) * kSamplesPerSector + 1, counted);
            }
            if (!writer->add(out)) {
                failed = endingForWriteError(writer->writeError());
                break;
            }
            done += count;
            step.sectorsDone += count;
            step.event = SaveProgress::Event::Block;
            if (progress)
                progress(step);
            // The block in hand is written; a cancel stops here and the track is not kept.
            if (cancel.load() && done < track.sectors) {
                failed = SaveReport::Ending::Cancelled;
                break;
            }
        }
        result.uncertainSectors = tap->takeUncertain();
        if (placed) {
            // Such a drive's reads are all told uncertain, and read ahead of the track in hand:
            // the track's own reads say what was concealed or unread, and the record whether
            // the rest, as placed, is the disc's.
            const PlacedStream::Reads reads = placed->readsOf(index);
            result.unreadSectors = reads.unread;
            result.uncertainSectors = track.sectors - reads.unread;
            result.placement = placed->placement();
            if (!failed && !reads.concealed && reads.unread == 0) {
                result.placement->checked = true;
                const AccurateRipMatch match =
                    matchAccurateRip(options.accurateRip->blocks, options.accurateRip->id, span.position, sums);
                result.accurateRipConfidence = match.v1Confidence + match.v2Confidence;
                if (result.accurateRipConfidence > 0)
                    result.uncertainSectors = 0;
            }
        }
        const bool exact = result.unreadSectors == 0 && result.uncertainSectors == 0;
        if (!failed) {
            const FlacTrackWriter::Ending ending = writer->finish();
            if (ending == FlacTrackWriter::Ending::WriteFailed)
                failed = endingForWriteError(writer->writeError() != 0 ? writer->writeError() : EIO);
            else if (ending != FlacTrackWriter::Ending::Finished)
                failed = SaveReport::Ending::EncoderFailed;
        }
        if (writer && writer->writeError() != 0)
            report.error = writer->writeError();
        writer.reset();
        // Its tags were written before its reads were known: an inexact track kept is marked in
        // them now, in the room left for it.
        if (!failed && !exact && options.keepInexact
            && !FlacTrackWriter::addComments(file->fd.get(), {{"READ_EXACT", kNotExact}}))
            failed = SaveReport::Ending::WriteFailed;
        if (!failed && exact && result.accurateRipConfidence > 0
            && !FlacTrackWriter::addComments(
                file->fd.get(),
                {{"ACCURATERIPRESULT", "accurate, confidence " + std::to_string(result.accurateRipConfidence)}}))
            failed = SaveReport::Ending::WriteFailed;
        if (!failed && ::fsync(file->fd.get()) != 0) {
            report.error = errno;
            failed = endingForWriteError(errno);
        }
        if (!file->fd.reset() && !failed)
            failed = SaveReport::Ending::WriteFailed;
        if (failed) {
            folder->discard(file->name);
            result.why = *failed == SaveReport::Ending::Cancelled ? "cancelled while it was read"
                         : *failed == SaveReport::Ending::DiscGone ? "the disc was taken out or stopped answering"
                         : *failed == SaveReport::Ending::NoSpace  ? "the disk is full"
                                                                   : "a write or the encoder's check failed";
            report.ending = *failed;
            stop = true;
        } else if (!exact && !options.keepInexact) {
            folder->discard(file->name);
            result.why = "it could not be read exactly";
        } else {
            // An inexact track is marked in its name too, and in the log.
            const std::string title = track.title.empty() ? "Track " + std::string(track.number < 10 ? "0" : "")
                                                                + std::to_string(track.number)
                                                          : track.title;
            const std::optional<std::string> kept =
                folder->keep(file->name, trackFileName(track.number, exact ? title : title + " (not exact)"));
            if (!kept) {
                folder->discard(file->name);
                result.why = "no free name for it";
                report.ending = SaveReport::Ending::WriteFailed;
                stop = true;
            } else {
                result.outcome = exact ? KeptTrackResult::Outcome::Saved : KeptTrackResult::Outcome::SavedInexact;
                result.fileName = *kept;
                result.why.clear();
            }
        }
        step.event = SaveProgress::Event::TrackEnded;
        step.result = &result;
        if (progress)
            progress(step);
    }

    const bool anySaved = std::any_of(report.tracks.begin(), report.tracks.end(), [](const KeptTrackResult &result) {
        return result.outcome != KeptTrackResult::Outcome::NotSaved;
    });
    if (anySaved) {
        if (std::optional<std::string> name = folder->writeNew(report.folderName + ".cue", cueSheetText(disc, report.tracks)))
            report.cueName = *name;
    }
    SaveLogFacts facts;
    const std::optional<DriveIdentity> identity = drive->identity();
    facts.drive = identity ? identity->vendor + " " + identity->model : std::string("disc image");
    facts.readOffsetSamples = options.readOffsetSamples;
    facts.placedByRecord = placed.has_value();
    facts.offsetSource = options.offsetSource;
    static const char *const endings[] = {"Saved to the end.", "Cancelled.", "Stopped: the disk is full.",
                                          "Stopped: a write failed.", "Stopped: the disc was taken out.",
                                          "The folder could not be made.", "Stopped: the encoder failed."};
    facts.ending = endings[static_cast<int>(report.ending)];
    if (std::optional<std::string> name = folder->writeNew(report.folderName + ".log", saveLogText(disc, report.tracks, facts)))
        report.logName = *name;
    return report;
}

}  // namespace rondalin
