// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "verify/disc_layout.h"

namespace rondalin {

// AccurateRip's two checksums of a track, or of a part of one. Each is a sum of terms that
// depend only on a sample and its place in the track, so the sums of disjoint parts, taken in
// any order, add up to the track's.
struct AccurateRipSums {
    std::uint32_t v1 = 0;
    std::uint32_t v2 = 0;
    AccurateRipSums &operator+=(const AccurateRipSums &other)
    {
        v1 += other.v1;
        v2 += other.v2;
        return *this;
    }
    friend bool operator==(const AccurateRipSums &, const AccurateRipSums &) = default;
};

// The multipliers of a track's samples that count (1 is its first sample): the first track
// leaves out its first 2939 samples and the last track its last 2940, where a drive's read
// offset may have brought in what is not the track's.
struct CountedSamples {
    std::uint32_t from = 1;
    std::uint32_t to = 0;
};
CountedSamples countedSamplesOf(const AudioTrackSpan &track);

// The sums over `samples` (one stereo frame each, left in the low half), the first of which
// has multiplier `firstMultiplier`; only those whose multiplier is in `counted` count.
AccurateRipSums accurateRipSums(std::span<const std::uint32_t> samples, std::uint32_t firstMultiplier,
                                CountedSamples counted);

// The frame-450 sum: the plain sum of one sector's samples, each times its place (from 1).
std::uint32_t frame450Sum(std::span<const std::uint32_t> sector);

// The sector of a track whose frame-450 sum a record keeps.
constexpr std::int32_t kFrame450Sector = 450;

// The shifts (in samples) at which a sector's worth of `samples`, starting at `centre` + shift,
// has the frame-450 sum `wanted`, for shifts within +-`radius` that stay inside `samples`.
std::vector<int> frame450Shifts(std::span<const std::uint32_t> samples, std::size_t centre, int radius,
                                std::uint32_t wanted);

struct AccurateRipDiscId {
    int audioTracks = 0;
    std::uint32_t id1 = 0;
    std::uint32_t id2 = 0;
    std::uint32_t cddb = 0;
    friend bool operator==(const AccurateRipDiscId &, const AccurateRipDiscId &) = default;
};

// The ids a record is filed under; none for a layout without audio tracks.
std::optional<AccurateRipDiscId> accurateRipDiscId(const DiscLayout &layout);
// The CDDB disc id, over every track, data tracks included.
std::uint32_t cddbDiscId(const DiscLayout &layout);
// The record's path below the database's folder: "8/7/1/dBAR-015-001b9178-014be24e-b40d2d0f.bin".
std::string accurateRipRecordPath(const AccurateRipDiscId &id);

// One block of a record: the sums one set of submissions gave, a track a row.
struct AccurateRipEntry {
    std::uint8_t confidence = 0;
    std::uint32_t crc = 0;
    std::uint32_t frame450 = 0;
};
struct AccurateRipBlock {
    AccurateRipDiscId id;
    std::vector<AccurateRipEntry> tracks;
};

// A record as it arrived: whole blocks back to back and nothing else, else none.
std::optional<std::vector<AccurateRipBlock>> parseAccurateRipRecord(std::span<const std::byte> bytes);

// How one heard track stands against a record's blocks filed under the disc's ids.
struct AccurateRipMatch {
    int v1Confidence = 0;  // submissions whose sum is our v1
    int v2Confidence = 0;  // and our v2, where it differs
    int total = 0;         // submissions for the track in all
    bool hasData = false;  // some block holds a sum for the track
    bool matches() const { return v1Confidence + v2Confidence > 0; }
    friend bool operator==(const AccurateRipMatch &, const AccurateRipMatch &) = default;
};
AccurateRipMatch matchAccurateRip(std::span<const AccurateRipBlock> blocks, const AccurateRipDiscId &id,
                                  int position, const AccurateRipSums &ours);

// The frame-450 sums the record has for a track, highest confidence first, zeros left out.
std::vector<std::uint32_t> frame450sOf(std::span<const AccurateRipBlock> blocks, const AccurateRipDiscId &id,
                                       int position);

}  // namespace rondalin
