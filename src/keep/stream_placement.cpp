// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/stream_placement.h"

#include <algorithm>
#include <vector>

#include "verify/accuraterip.h"

namespace rondalin {

StreamPlacement placeStream(std::span<const std::uint32_t> held, std::int64_t heldFrom, std::int64_t sector450,
                            int bound, std::span<const std::uint32_t> wanted)
{
    StreamPlacement placement;
    const std::int64_t centre = sector450 - heldFrom;
    if (bound < 0 || wanted.empty() || centre + bound < 0 || centre - bound > static_cast<std::int64_t>(held.size()))
        return placement;
    // Slid from the nearest place the held samples allow when the sector's own place lies
    // before them (a stream begun late), then kept to the bound.
    const std::int64_t from = std::max<std::int64_t>(centre, 0);
    std::vector<int> shifts;
    for (const std::uint32_t sum : wanted) {
        for (const int found : frame450Shifts(held, static_cast<std::size_t>(from), bound, sum)) {
            const std::int64_t shift = from + found - centre;
            if (shift >= -bound && shift <= bound)
                shifts.push_back(static_cast<int>(shift));
        }
    }
    std::sort(shifts.begin(), shifts.end());
    shifts.erase(std::unique(shifts.begin(), shifts.end()), shifts.end());
    if (shifts.size() == 1)
        placement = {StreamPlacement::Found::Placed, shifts.front()};
    else if (shifts.size() > 1)
        placement.found = StreamPlacement::Found::Ambiguous;
    return placement;
}

}  // namespace rondalin
