// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/drives/cd_drive.h"
#include "keep/kept_disc.h"
#include "verify/accuraterip.h"

namespace rondalin {

class SectorTap;

struct SaveOptions {
    int readOffsetSamples = 0;
    // Save a track that could not be read exactly (samples concealed or unread), tagged and
    // logged as such; without it such a track is not saved.
    bool keepInexact = false;
    int blockSectors = 75;  // a second of audio a read
    int readTries = 3;
    // Also told every sector read, as a play's reads are (the checks' sums); may be null.
    std::shared_ptr<SectorTap> tap;
    // The disc's AccurateRip record where one was fetched: its blocks as parsed, under the ids
    // worked out from the disc's layout (the disc's tracks being every audio track, in order).
    // On a drive that does not report an accurate stream, each track is then placed to the
    // sample by it and counted exact only where the record holds its sums; without it, or on
    // a drive that reads exactly, it changes nothing.
    struct AccurateRipRecord {
        AccurateRipDiscId id;
        std::vector<AccurateRipBlock> blocks;
    };
    std::optional<AccurateRipRecord> accurateRip;
    // Where the read offset came from, in words, for the log.
    std::string offsetSource = {};
};

struct SaveProgress {
    enum class Event { TrackStarted, Block, TrackEnded };
    Event event = Event::Block;
    std::size_t track = 0;            // index into the disc's tracks
    std::int64_t sectorsDone = 0;     // of the whole disc
    std::int64_t sectorsTotal = 0;
    const KeptTrackResult *result = nullptr;  // with TrackEnded
};

struct SaveReport {
    enum class Ending {
        Completed,
        Cancelled,
        NoSpace,        // too little free space to begin, or the disk filled up
        WriteFailed,    // the file system refused a write
        DiscGone,       // the disc was taken out, or the drive stopped answering
        FolderRefused,  // the folder could not be made or is not ours
        EncoderFailed,  // libFLAC would not encode, or its check found a difference
    };
    Ending ending = Ending::Completed;
    std::vector<KeptTrackResult> tracks;  // one a track of the disc
    std::string folderName;
    std::string cueName;  // empty when none was written
    std::string logName;
    std::int64_t bytesNeeded = 0;  // with NoSpace found before anything was written
    int error = 0;                 // the system's error, where one was given
};

// Saves `disc`'s tracks from `drive` (the drive itself, its read offset corrected here and its
// reads made faithful as a play's are, pre-emphasis kept as on the disc) as FLAC files in
// `base`/albumFolderName(...), then its cue sheet and a log. Runs on the caller's thread until
// done; `progress` is called there after every block; `cancel` is looked at after each block.
// A track's file is given its name only once whole, synced and checked; whatever ends a save
// early removes the track in hand's temporary and leaves every file already saved as it is.
SaveReport saveDisc(std::shared_ptr<CdDrive> drive, const KeptDisc &disc, const std::filesystem::path &base,
                    const SaveOptions &options, const std::function<void(const SaveProgress &)> &progress,
                    const std::atomic<bool> &cancel);

// The bytes saving `disc` may take at most: its audio as it is (FLAC never takes more, give or
// take its frames' headers) and the tags, cover and sheets.
std::int64_t bytesNeededToSave(const KeptDisc &disc);

}  // namespace rondalin
