// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace rondalin {

constexpr int kFramesPerSecond = 75;  // a CD frame is one sector
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;

// A position in TMSF form: track in bits 0-7, minutes 8-15, seconds 16-23, frames 24-31.
struct TmsfTime {
    unsigned track = 0;
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned frames = 0;
    friend bool operator==(const TmsfTime &, const TmsfTime &) = default;
};

// A length in MSF form: minutes in bits 0-7, seconds 8-15, frames 16-23.
struct MsfTime {
    unsigned minutes = 0;
    unsigned seconds = 0;
    unsigned frames = 0;
    friend bool operator==(const MsfTime &, const MsfTime &) = default;
};

// Each field is the plain unsigned value of its byte; frames are never folded into seconds.
TmsfTime decodeTmsf(std::uint32_t packed);
MsfTime decodeMsf(std::uint32_t packed);

// Fields wider than a byte are cut to their low byte, as the packed form can hold no more.
std::uint32_t packTmsf(const TmsfTime &time);
std::uint32_t packMsf(const MsfTime &time);

// Splits a count of frames (sectors) into minutes, seconds and frames.
// Negative counts give zero; minutes above 255 are held at 255.
MsfTime msfFromFrames(std::int64_t frames);

// Frames in an MSF time, the inverse of msfFromFrames within its range.
std::int64_t framesFromMsf(const MsfTime &time);

}  // namespace rondalin
