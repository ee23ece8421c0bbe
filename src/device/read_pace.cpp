// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/read_pace.h"

#include <algorithm>
#include <array>

namespace rondalin {

namespace {

// Below this a drive counts as keeping up only just: a slower machine, a worn disc or a
// drive that spins down now and then takes its margin.
constexpr double kNearRealTime = 1.5;
constexpr double kFast = 3.0;
constexpr int kHalfSecond = 38;

}  // namespace

int readSectorsForPace(double pace, std::int64_t readAhead, const ReadLimits &limits)
{
    const int buffer = std::max(limits.bufferSectors, 1);
    // No read is longer than half the ring, so that it never waits for the ring to empty.
    const int longest = std::clamp(limits.longest, 1, std::max(buffer / 2, 1));
    const int shortest = std::clamp(limits.shortest, 1, longest);
    if (!(pace >= kNearRealTime))  // also a pace not known yet, or not a number
        return shortest;
    const std::array<int, 2> sizes{pace >= kFast ? longest : std::clamp(kHalfSecond, shortest, longest),
                                   std::clamp(kHalfSecond, shortest, longest)};
    for (const int sectors : sizes) {
        // What the ring holds when this read begins: it first waits for room for the read.
        const std::int64_t ahead = std::min<std::int64_t>(std::max<std::int64_t>(readAhead, 0), buffer - sectors);
        // The read lasts sectors / pace in sectors of audio; what is ahead must cover it twice.
        if (2.0 * sectors / pace <= static_cast<double>(ahead))
            return sectors;
    }
    return shortest;
}

}  // namespace rondalin
