// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace rondalin {

// The time formats the media control reads and writes times in.
enum TimeFormatCode : int {
    kFormatMsf = 2,    // minutes, seconds, frames of the disc address; the control's default
    kFormatTmsf = 10,  // track, then minutes, seconds, frames within it
};

constexpr bool isTimeFormat(int code)
{
    return code == kFormatMsf || code == kFormatTmsf;
}

// Where a place on the disc is, for encoding: the sector, and the track that holds it with
// that track's first sector (track 0 when the disc has none).
struct DiscPlace {
    std::int32_t lsn = 0;
    int track = 0;
    std::int32_t trackStart = 0;
};

// A position as the control reports it in `format`.
std::uint32_t encodePosition(int format, const DiscPlace &place);

// A track length: an MSF count of frames in either format.
std::uint32_t encodeLength(std::int32_t sectors);

// What a written From asks for: a track and an offset into it (TMSF), or a disc address (MSF).
struct FromRequest {
    int track = 0;                // 0 for a disc address
    std::int64_t offset = 0;      // frames into the track, or the disc's sector for a disc address
};
FromRequest decodeFrom(int format, std::uint32_t from);

}  // namespace rondalin
