// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rondalin {

// The longest name a Linux file system takes for one part of a path, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// `text` (UTF-8, as a disc or an online service gave it) made a name every common file system
// takes: '/', NUL and control characters, and the characters FAT and NTFS refuse
// (\ : * ? " < > |) become '_'; bytes that are not UTF-8 become '_'; runs of white space one
// space; leading dots and spaces, trailing dots and spaces taken off (a name would be hidden,
// or refused on a USB stick); cut at a character's boundary so that `reserve` bytes more still
// fit in kMaxNameBytes. Empty when nothing is left.
std::string nameFitForFiles(std::string_view text, std::size_t reserve = 0);

// The album's folder: "Album Artist - Album (Year)", each part left out where unknown; "Unknown
// album" when all are.
std::string albumFolderName(std::string_view albumArtist, std::string_view album, std::string_view year);

// "NN - Title.flac" for track `number`; "NN - Track NN.flac" without a title.
std::string trackFileName(int number, std::string_view title);

// The name for the `attempt`th try at `name` (from 2): "01 - Title (2).flac", its stem cut so
// that it still fits; the name itself for attempt 1.
std::string numberedName(std::string_view name, int attempt);

}  // namespace rondalin
