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

struct CueTrack {
    CueTrackMode mode = CueTrackMode::Audio;
    std::int32_t start = 0;  // INDEX 01, in sectors from the start of the bin
    // CD-TEXT, as written in the sheet (quotes taken off), for people to read.
    std::string title;
    std::string performer;
    bool preEmphasis = false;  // FLAGS PRE (a toc file's PRE_EMPHASIS): mastered with pre-emphasis
};

// A disc image described the way libcdio is made to read it: one bin of raw sectors, and the
// tracks numbered from 1 up without a gap, each starting after the one before.
//
// libcdio's cue parser writes outside its track table for a sheet that starts at another
// number, and trusts every field it reads; so it is only ever given the text canonicalText()
// writes from a sheet that passed parse() here.
struct CueSheet {
    std::filesystem::path file;   // the bin, as named, resolved against the sheet's folder
    bool bigEndian = false;       // FILE ... MOTOROLA: samples stored high byte first
    std::vector<CueTrack> tracks; // tracks[i] is track i + 1
    std::string title;            // the disc's CD-TEXT, before the first TRACK
    std::string performer;

    // Null unless `text` is a cue sheet of one FILE (BINARY or MOTOROLA) holding 1 to 99
    // tracks of 2352-byte sectors, numbered from 1 without a gap, each with an INDEX 01
    // after the previous track's, every number and time within its range, and no keyword
    // that a cue sheet does not have.
    static std::optional<CueSheet> parse(std::string_view text, const std::filesystem::path &folder);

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
