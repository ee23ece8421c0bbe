// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "verify/accuraterip.h"
#include "verify/disc_layout.h"

namespace rondalin {

// The drive's own samples of `count` sectors from `lsn`, read with no offset corrected; none
// when they could not be read.
using RawSectorReader = std::function<std::optional<std::vector<std::uint32_t>>(std::int32_t lsn, int count)>;

// The read offset of the drive that reads `tracks`, found with a record of the disc: the shift
// at which a track's sector 450 has a frame-450 sum the record holds, the same shift then
// found on two more tracks. Shifts within +-kLargestOffsetSearched are looked at; none when
// no shift is found and confirmed so.
constexpr int kLargestOffsetSearched = 2940;
std::optional<int> findReadOffset(std::span<const AudioTrackSpan> tracks, std::span<const AccurateRipBlock> blocks,
                                  const AccurateRipDiscId &id, const RawSectorReader &read);

// One row of the database's list of drives' offsets.
struct KnownDriveOffset {
    std::string name;  // "VENDOR - MODEL", as the list spells it
    int offset = 0;
    int submissions = 0;
};
// The list as it arrived: whole rows and nothing else, else none. A row whose offset is out of
// range or whose name is not plain text is left out.
std::optional<std::vector<KnownDriveOffset>> parseDriveOffsets(std::span<const std::byte> bytes);
// The offset the list gives for a drive that names itself `vendor` and `model`, compared
// trimmed and without regard to case; none when the list does not know it.
std::optional<int> knownOffsetOf(std::span<const KnownDriveOffset> list, const std::string &vendor,
                                 const std::string &model);

}  // namespace rondalin
