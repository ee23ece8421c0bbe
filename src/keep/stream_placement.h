// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace rondalin {

// Where a drive whose reads slip put a track, found by one sector of it. Such a drive's reads,
// stitched, make a stream that is whole but lies wherever its first read landed; a record of
// the disc that keeps the plain sum of a track's sector 450 tells where that sector really is.
struct StreamPlacement {
    enum class Found { Placed, NoMatch, Ambiguous };
    Found found = Found::NoMatch;
    // With Placed: the stream lies `lateBy` samples late, holding the disc's sample q at q + lateBy.
    int lateBy = 0;
    friend bool operator==(const StreamPlacement &, const StreamPlacement &) = default;
};

// The largest misplacement looked for, in samples either way: as far as stitching lets a
// stream stray (two sectors), well beyond any drive's landing.
constexpr int kLargestMisplacement = 2 * 588;

// `held` is the stream from sample position `heldFrom` (positions as the reads asked for
// them); `sector450` is the position the track's sector 450 was asked at. Placed when exactly
// one shift within +-`bound` gives that sector one of the `wanted` sums (the record's, for
// its pressings); two shifts that both do are refused as Ambiguous, since either could be the
// true one. Shifts whose sector the held samples do not hold are not looked at.
StreamPlacement placeStream(std::span<const std::uint32_t> held, std::int64_t heldFrom, std::int64_t sector450,
                            int bound, std::span<const std::uint32_t> wanted);

}  // namespace rondalin
