// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace rondalin {

// Stitching the reads of a drive that cannot place an audio read to the sample. Such a drive
// answers a read of sectors n.. with audio that starts up to a sector early or late; played
// as it comes, a few samples are lost or doubled at every read (a click twice a second).
//
// Each read is asked for from a little before the end of what has been stitched so far; the
// end of that stream (the tail) is looked for in the read, and the read is taken from where
// its audio really follows on. Samples here are stereo frames, compared as 32-bit words.

// Frames at the end of the tail that a read must match: a sector's worth, long enough that
// music matches at one place only.
constexpr int kStitchWindowFrames = 588;

// How far the read slipped: read[k] holds the frame `lead` frames before the tail's end plus
// k plus the slip. Searched over the slips up to `maxSlip` either way for which the read holds
// the whole window, nearest to none first; a slip matched exactly is taken at once, otherwise the one with the fewest
// differences (a damaged read still matches). Null when nothing comes close, or the window is
// all one value (silence), where any slip would do and the read is taken as it is.
std::optional<int> findReadSlip(std::span<const std::uint32_t> tail, std::span<const std::uint32_t> read, int lead,
                                int maxSlip, int window = kStitchWindowFrames);

// Fills `out` with the frames that follow the tail's end, from `read` that slipped by `slip`;
// frames the read does not reach are silence. Returns how many came from the read.
std::size_t takeFromSlippedRead(std::span<const std::uint32_t> read, int lead, int slip, std::span<std::uint32_t> out);

}  // namespace rondalin
