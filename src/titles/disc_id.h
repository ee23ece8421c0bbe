// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringView>

#include "device/drives/cd_drive.h"

namespace rondalin {

class CdAudioDevice;

// A table of contents as MusicBrainz counts it: the first and last audio track's numbers, and
// the sectors (counted from the disc's start, two seconds before sector 0) where each starts,
// with the lead-out in offsets[0].
struct MusicBrainzToc {
    int firstTrack = 0;
    int lastTrack = 0;
    std::array<int, 100> offsets{};
};

// Sectors between the end of a disc's audio session and a data track after it: the audio
// session's lead-out (6750) and the data session's lead-in (4500) and pregap (150).
constexpr int kDataSessionGap = 11400;

// The table of `toc` as MusicBrainz counts it. A data track after the last audio track (an
// Enhanced CD) is left out, and the audio ends where that data track's session gap begins; a
// data track before the audio (a mixed-mode CD) counts like any track. None when the table
// holds no audio track or is not in order.
std::optional<MusicBrainzToc> musicBrainzToc(const TableOfContents &toc);

// The MusicBrainz disc id of `toc`, from libdiscid; none when the table cannot have one.
std::optional<QString> musicBrainzDiscId(const TableOfContents &toc);

// True for text shaped as a disc id: 28 characters of MusicBrainz's base64 alphabet
// (letters, digits, '.', '_', and '-' as padding). Only such text names a cache file or goes
// into an address.
bool isDiscId(QStringView text);

// The table of the disc in `device`, as it took it; none when it holds no disc.
std::optional<TableOfContents> deviceToc(const CdAudioDevice &device);

}  // namespace rondalin
