// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/disc_saver.h"

#include <algorithm>
#include <utility>
#include <cerrno>
#include <mutex>

#include <sys/statvfs.h>
#include <unistd.h>

#include "device/fidelity/faithful_drive.h"
#include "device/fidelity/read_offset.h"
#include "keep/file_names.h"
#include "keep/flac_track_writer.h"
#include "keep/keep_folder.h"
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
               std::int64_t &unread)
{
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (drive.readAudio(lsn, count, out))
            return true;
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
    std::vector<std::byte> buffer(static_cast<std::size_t>(block) * kBytesPerSector);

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
        for (std::int32_t done = 0; !failed && done < track.sectors;) {
            const int count = std::min(block, track.sectors - done);
            const std::span<std::byte> out(buffer.data(), static_cast<std::size_t>(count) * kBytesPerSector);
            if (!readBlock(*faithful, *tap, track.startLsn + done, count, std::max(1, options.readTries), out,
                           result.unreadSectors)) {
                failed = SaveReport::Ending::DiscGone;
                break;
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
    static const char *const endings[] = {"Saved to the end.", "Cancelled.", "Stopped: the disk is full.",
                                          "Stopped: a write failed.", "Stopped: the disc was taken out.",
                                          "The folder could not be made.", "Stopped: the encoder failed."};
    facts.ending = endings[static_cast<int>(report.ending)];
    if (std::optional<std::string> name = folder->writeNew(report.folderName + ".log", saveLogText(disc, report.tracks, facts)))
        report.logName = *name;
    return report;
}

}  // namespace rondalin
