// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rondalin {

// Where the checks of what is heard listen: every sector a play reads, as the disc holds it
// (read offset and slips corrected, before concealment and de-emphasis), on the reader's
// thread. What is told may arrive in any order and more than once.
class SectorTap {
public:
    virtual ~SectorTap() = default;
    // `sectors` (whole ones, from `lsn`); `uncertain` when some sample of them was concealed
    // or could not be placed to the sample, so they are not the disc's own for certain.
    virtual void heard(std::int32_t lsn, std::span<const std::byte> sectors, bool uncertain) = 0;
    // `count` sectors from `lsn` could not be read and play as silence.
    virtual void silenced(std::int32_t lsn, std::int32_t count) = 0;
};

}  // namespace rondalin
