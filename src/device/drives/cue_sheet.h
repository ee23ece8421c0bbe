// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc_limits.h"

namespace rondalin {

enum class CueTrackMode { Audio, Mode1Raw, Mode2Raw };  // every kind stores 2352-byte sectors

enum class CueFileKind {
    Binary,    // raw sectors, samples low byte first
    Motorola,  // raw sectors, samples high byte first
    Wave,      // a WAVE file of 16-bit 44.1 kHz stereo PCM, its samples read by its header
};

struct CueFile {
    std::filesystem::path path;  // as named, resolved against the sheet's folder
    CueFileKind kind = CueFileKind::Binary;
};

struct CueTrack {
    CueTrackMode mode = CueTrackMode::Audio;
    std::int32_t start = 0;  // INDEX 01, in sectors from the start of the bin
    // CD-TEXT, as written in the sheet (quotes taken off), for people to read.
    std::string title;
    std::string performer;
    bool preEmphasis = false;  // FLAGS PRE (a toc file's PRE_EMPHASIS): mastered with pre-emphasis
    std::size_t file = 0;          // which of the sheet's files holds its INDEX 01
    std::int32_t startInFile = 0;  // INDEX 01, in sectors from the start of that file
};

// A disc image: one bin of raw sectors, or one file a track (BINARY, MOTOROLA or WAVE) laid
// one after the other, and the tracks numbered from 1 up without a gap, each starting after
// the one before.
//
// A single bin is read by libcdio. Its cue parser writes outside its track table for a sheet
// that starts at another number, and trusts every field it reads; so it is only ever given the
// text canonicalText() writes from a sheet that passed parse() here. libcdio reads neither
// several files nor WAVE, so such an image is read from the checked files themselves.
struct CueSheet {
    std::filesystem::path file;   // the first file, as named, resolved against the sheet's folder
    bool bigEndian = false;       // the first file is MOTOROLA: samples stored high byte first
    std::vector<CueFile> files;   // every FILE line, in order (a toc file's one bin: empty)
    std::vector<CueTrack> tracks; // tracks[i] is track i + 1
    std::string title;            // the disc's CD-TEXT, before the first TRACK
    std::string performer;

    // Null unless `text` is a cue sheet of FILE lines (BINARY, MOTOROLA or WAVE) holding 1 to
    // 99 tracks of 2352-byte sectors (audio only in a WAVE), numbered from 1 without a gap,
    // each with an INDEX 01 after the previous track's, every number and time within its
    // range, and no keyword that a cue sheet does not have. Keywords are taken in any case.
    // With more than one file, or a WAVE, the tracks' starts on the disc are known only once
    // placeFiles() has been told how long each file is.
    static std::optional<CueSheet> parse(std::string_view text, const std::filesystem::path &folder);

    // Whether the image is read from its own files rather than by libcdio: more than one
    // file, or a WAVE.
    bool readsItsOwnFiles() const;

    // Lays the files one after the other, `sectors[i]` long each, and sets every track's start
    // on the disc; false when a track starts past its file's end or the tracks do not make a
    // table (hasValidTracks).
    bool placeFiles(const std::vector<std::int32_t> &sectors);

    // mm:ss:ff (minutes of one or two digits, seconds below 60, frames below 75) in sectors.
    static std::optional<std::int32_t> parseTime(std::string_view text);

    // Whether the tracks make a table libcdio reads as it is written: 1 to kMaxTracks of
    // them, each starting after the one before, all before kMaxDiscSectors. Both readers of
    // sheets hold what they read to this.
    bool hasValidTracks() const;

    // Whether every track starts on a sector a bin of `bytes` bytes holds in full.
    bool fitsBin(std::int64_t bytes) const;

    // The sheet as libcdio is given it: one FILE line naming `bin`, each track with its INDEX 01.
    std::string canonicalText(const std::filesystem::path &bin) const;
};

}  // namespace rondalin
