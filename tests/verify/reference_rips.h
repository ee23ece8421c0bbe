// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The tests' own idea of what other rips of a disc hold, written apart from the player's code
// so that the two can be held against each other: a disc image of noise, its sums worked out
// the plain way from its bytes, and the records the two databases would serve for it.
namespace rondalin::test {

struct ReferenceTrack {
    std::int32_t firstLsn = 0;
    std::int32_t sectors = 0;
    bool data = false;
};

struct ReferenceDisc {
    std::vector<ReferenceTrack> tracks;
    std::vector<std::byte> image;  // every sector from LBA 0, data tracks included
    std::int32_t leadOut() const { return tracks.back().firstLsn + tracks.back().sectors; }
};

// A disc of noise: tracks of the given lengths back to back from LBA 0, those marked data
// after a session's gap of 11400 sectors (an enhanced CD) when they follow the audio.
ReferenceDisc noiseReferenceDisc(const std::vector<ReferenceTrack> &layout, std::uint32_t seed);
// Its cue sheet and bin, for libcdio and the simulated drive.
std::filesystem::path writeReferenceImage(const std::filesystem::path &folder, const std::string &name,
                                          const ReferenceDisc &disc);

struct ReferenceSums {
    std::uint32_t v1 = 0;
    std::uint32_t v2 = 0;
    std::uint32_t frame450 = 0;
    std::uint32_t ctdb = 0;
};
// Each audio track's sums, by the databases' rules, from the image's bytes.
std::vector<ReferenceSums> referenceSums(const ReferenceDisc &disc);
std::uint32_t referenceCtdbDiscCrc(const ReferenceDisc &disc);

// The AccurateRip record of the disc: `blocks` blocks, each a confidence and a sum a track
// (the v1 or v2 sums, as each block says), under the ids worked out from the layout; and its
// file's name below the database's folder.
struct ReferenceBlock {
    std::vector<std::uint8_t> confidence;  // a track each; 0 with a sum of 0 is "no data"
    std::vector<std::uint32_t> crc;
    std::vector<std::uint32_t> frame450;
};
std::vector<std::byte> referenceRecord(const ReferenceDisc &disc, const std::vector<ReferenceBlock> &blocks);
std::string referenceRecordPath(const ReferenceDisc &disc);
// The CUETools database's reply holding one entry with the disc's sums, `confidence` strong.
std::string referenceCtdbReply(const ReferenceDisc &disc, int confidence);

}  // namespace rondalin::test
