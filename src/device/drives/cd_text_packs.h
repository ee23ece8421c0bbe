// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <QLocale>

#include "disc/disc_text.h"

namespace rondalin {

constexpr std::size_t kCdTextPackBytes = 18;

// CD-TEXT as the lead-in holds it: packs of 18 bytes (type, track, sequence, block and
// character position, 12 bytes of text, CRC), in up to eight blocks, each in a language and a
// character set of its own (ISO 8859-1, ASCII or MS-JIS) that its size information packs tell.
//
// Each block is read with its own character set, and each title keeps its track: the strings
// of a kind are taken one after the other from the track its first pack names, an empty string
// (a lone terminator) standing for a track without one, a tab for "the same as the track
// before". The block in `language` (a CD-TEXT language code, see cdTextLanguage) is taken
// when there is one, else the first block. Packs that fall outside the block's tracks, carry a
// character set not listed here, or are not whole are passed over. Null when no block names
// anything.
std::optional<DiscText> discTextFromPacks(std::span<const std::uint8_t> packs, int firstTrack, int lastTrack,
                                          int language);

// The CD-TEXT language code of `locale`'s language; 0 (unknown) for one CD-TEXT has no code for.
int cdTextLanguage(const QLocale &locale);

}  // namespace rondalin
