// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QByteArray>
#include <QString>

#include "verify/disc_layout.h"

namespace rondalin {

// The CUETools database's id of a disc: the audio tracks' starts and the audio's end, relative
// to the first track, hashed; 28 characters safe in a name. Empty without audio tracks.
QString ctdbTocId(const DiscLayout &layout);
// The table of contents as the lookup names it: every track's start, data tracks marked '-',
// then the end of the disc, joined by ':'.
QString ctdbTocParameter(const DiscLayout &layout);

// The CRC-32 of a run of the image (zlib's), and two such joined end to end: the CRC of each
// heard sector is kept and those of a track are joined once it has all been heard.
std::uint32_t crc32Of(std::span<const std::byte> bytes, std::uint32_t crc = 0);
std::uint32_t crc32Joined(std::uint32_t first, std::uint32_t second, std::size_t secondBytes);

// The database's guards, in whole sectors: the first ten of the audio, and at its end ten and
// what the audio has beyond a whole number of tens.
constexpr std::int32_t kCtdbStrideSectors = 10;
struct CtdbGuards {
    std::int32_t front = 0;
    std::int32_t back = 0;
};
CtdbGuards ctdbGuardsOf(std::int32_t audioSectors);

// One entry of the database's reply: the sums one set of submissions gave.
struct CtdbEntry {
    std::uint32_t crc = 0;     // of the whole audio, guards left out
    int confidence = 0;        // submissions
    std::vector<std::uint32_t> trackCrcs;  // a track each, where the entry has them
};

// The reply as it arrived: an XML document of the database's namespace, else none. Attributes
// out of range leave their entry out.
std::optional<std::vector<CtdbEntry>> parseCtdbReply(const QByteArray &reply);

struct CtdbMatch {
    int confidence = 0;  // submissions whose sum is ours
    int total = 0;       // submissions in all that have a sum to compare
    friend bool operator==(const CtdbMatch &, const CtdbMatch &) = default;
};
// For the whole disc.
CtdbMatch matchCtdbDisc(std::span<const CtdbEntry> entries, std::uint32_t ours);
// For the track at `position` (1-based) of `tracks` audio tracks.
CtdbMatch matchCtdbTrack(std::span<const CtdbEntry> entries, int position, int tracks, std::uint32_t ours);

}  // namespace rondalin
