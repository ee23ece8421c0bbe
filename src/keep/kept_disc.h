// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rondalin {

// What is known of one audio track being kept. Texts are UTF-8, as the disc or an online
// service gave them (already made plain text by whoever read them).
struct KeptTrack {
    int number = 0;            // as written on the disc
    std::int32_t startLsn = 0;
    std::int32_t sectors = 0;  // its length, to its end
    bool preEmphasis = false;
    std::string title = {};         // empty: none known
    std::string artist = {};
    std::string musicBrainzRecordingId = {};
    // Its check against other rips in words, as the checks told it; empty when not checked.
    std::string verdict = {};
};

struct KeptDisc {
    std::string albumArtist;
    std::string album;
    std::string year;
    std::string musicBrainzReleaseId;
    std::string musicBrainzDiscId;
    std::string cddbId;           // as 8 hex digits
    std::string accurateRipId;    // as the record's name has it
    std::vector<KeptTrack> tracks;  // the audio tracks, in disc order
    // The cover, as an image file's bytes with its MIME type; empty when none was found.
    std::string coverBytes;
    std::string coverMimeType;
};

// How one track ended up, for the cue sheet and the log.
struct KeptTrackResult {
    enum class Outcome { Saved, SavedInexact, NotSaved };
    Outcome outcome = Outcome::NotSaved;
    std::string fileName;           // the name it was saved under (Saved, SavedInexact)
    std::int64_t unreadSectors = 0;  // sectors the drive never gave, kept as silence
    std::int64_t uncertainSectors = 0;  // sectors concealed or not placed to the sample
    std::string why;                // for NotSaved, in English for the log
    // Where the track was placed, on a drive whose reads slip, by the disc's AccurateRip record.
    struct Placement {
        int lateBy = 0;            // the drive's stream lay this many samples late (early when below 0)
        // Found by the track's own sector 450, kept from a track before it on the same stream,
        // or nowhere (left as read).
        enum class From { Sector450, StreamBefore, Unplaced };
        From from = From::Unplaced;
        std::int64_t silentSamples = 0;  // at its ends, beyond what the drive's stream held
        bool checked = false;      // its sums were held against the record
    };
    std::optional<Placement> placement;
    // Submissions to AccurateRip whose sums the saved track has; 0 when none proved it.
    int accurateRipConfidence = 0;
};

// The Vorbis comments of track `index` of `disc`, name and value, in the order written.
std::vector<std::pair<std::string, std::string>> vorbisComments(const KeptDisc &disc, std::size_t index);

// One cue sheet for the disc, each saved track its own FILE (WAVE, as the sheets of FLAC files
// have it), with the disc's CD-TEXT as TITLE and PERFORMER and FLAGS PRE on pre-emphasised
// tracks. Tracks not saved are left out. Quotes and line breaks in titles, which a sheet
// cannot carry, are made plain.
std::string cueSheetText(const KeptDisc &disc, const std::vector<KeptTrackResult> &results);

// What was read and how, track by track, for the log beside the files.
struct SaveLogFacts {
    std::string drive;         // vendor and model, or "disc image"
    int readOffsetSamples = 0;
    std::string offsetSource;  // where the offset came from, in words
    bool placedByRecord = false;  // the reads slip and were placed by the AccurateRip record
    std::string ending;        // how the save ended, in words
};
std::string saveLogText(const KeptDisc &disc, const std::vector<KeptTrackResult> &results, const SaveLogFacts &facts);

}  // namespace rondalin
