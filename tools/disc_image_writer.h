// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rondalin {

struct TrackLayout {
    std::int64_t sectors = 0;  // length exact to the frame (1/75 s)
    bool data = false;         // a MODE1/2352 track of pseudo-random bytes instead of a tone
    bool preEmphasis = false;  // declared mastered with pre-emphasis (FLAGS PRE); the samples are the tone as it is
    // Begins a session of its own (a REM SESSION line), as the data of an enhanced CD does; the
    // simulated drive then puts the gap between sessions before it.
    bool newSession = false;
};

// CD-TEXT, written as TITLE and PERFORMER lines where not empty; the bytes go into the sheet
// as they are (libcdio reads them as Latin-1).
struct CueText {
    std::string title;
    std::string performer;
};

struct DiscImageLayout {
    std::vector<TrackLayout> tracks;
    bool bigEndian = false;  // audio stored byte-swapped and declared MOTOROLA in the cue sheet
};

struct CueDiscText {
    CueText disc;                 // the disc's own
    std::vector<CueText> tracks;  // by track, from the first; may be shorter than the disc
};

// The tone of audio track `track` (numbered from 1), so that every track sounds different.
double toneFrequency(int track);

// Sample `k` of track `track`, counted from the track's first sample: a sine of amplitude 8192
// at toneFrequency(track) and 44.1 kHz. Both channels carry it.
std::int16_t toneSample(int track, std::int64_t k);

// Writes a cue sheet at `cuePath` and its single bin file next to it (binPathFor). Tracks follow
// each other with no pregaps. `text` goes into the sheet as CD-TEXT.
// False when `disc` cannot be written as a CD (no tracks, more than
// 99, an empty track, over 100 minutes in all), a title or performer holds a quote or a line
// break, which a cue sheet cannot carry, or a file cannot be written.
bool writeDiscImage(const std::filesystem::path &cuePath, const DiscImageLayout &disc, const CueDiscText &text = {});

// One block of CD-TEXT: its character set and language codes, and its strings as stored on
// the disc (for MS-JIS, the Shift_JIS bytes), the disc's first, then each track's.
struct CdTextBlockLayout {
    int characterSet = 0x00;  // 0x00 ISO 8859-1, 0x01 ASCII, 0x80 MS-JIS
    int language = 0x09;      // 0x09 English, 0x08 German, 0x69 Japanese
    std::vector<std::string> titles;
    std::vector<std::string> performers;
};

// The packs of `blocks` (block 0 first) for a disc of tracks 1 to `lastTrack`, as a drive's
// READ TOC gives them after its header (a sheet's CDTEXTFILE holds them so, and the simulated
// drive's lead-in then carries them): each kind's strings cut into packs of 12 bytes, with
// their CRCs, and each block's three packs of size information at its end.
std::vector<std::uint8_t> cdTextPacks(const std::vector<CdTextBlockLayout> &blocks, int lastTrack);

// The sectors of track `track` (numbered from 1) as writeDiscImage writes them: its tone, or
// its pseudo-random data, little-endian.
std::vector<unsigned char> trackBytes(const TrackLayout &layout, int track);

// Where writeDiscImage puts the bin file for `cuePath`: the same name ending in .bin (.BIN for
// .CUE), which is where libcdio looks for it.
std::filesystem::path binPathFor(const std::filesystem::path &cuePath);

}  // namespace rondalin
