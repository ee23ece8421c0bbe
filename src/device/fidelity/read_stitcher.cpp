// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/fidelity/read_stitcher.h"

#include <algorithm>
#include <cstddef>

namespace rondalin {

std::optional<int> findReadSlip(std::span<const std::uint32_t> tail, std::span<const std::uint32_t> read, int lead,
                                int maxSlip, int window)
{
    window = std::min<int>(window, static_cast<int>(tail.size()));
    const auto length = static_cast<int>(read.size());
    if (window <= 0 || length < window)
        return std::nullopt;
    const std::span<const std::uint32_t> wanted = tail.last(static_cast<std::size_t>(window));
    if (std::all_of(wanted.begin(), wanted.end(), [&](std::uint32_t frame) { return frame == wanted.front(); }))
        return std::nullopt;

    // The window is `lead - window` frames into the read as asked for, so `lead - window -
    // slip` into the read as it came, which must hold it whole.
    const int lowest = std::max(lead - length, -maxSlip);
    const int highest = std::min(lead - window, maxSlip);
    const int limit = window / 8;  // more differences than this is no match
    std::optional<int> best;
    int bestDifferences = limit + 1;
    for (int distance = 0; distance <= maxSlip; ++distance) {
        for (const int slip : {distance, -distance}) {
            if (slip < lowest || slip > highest || (distance == 0 && slip == 0 && best))
                continue;
            const auto start = static_cast<std::size_t>(lead - window - slip);
            int differences = 0;
            for (std::size_t i = 0; i < wanted.size() && differences < bestDifferences; ++i)
                differences += read[start + i] != wanted[i];
            if (differences < bestDifferences) {
                bestDifferences = differences;
                best = slip;
                if (differences == 0)
                    return best;
            }
        }
    }
    return best;
}

std::size_t takeFromSlippedRead(std::span<const std::uint32_t> read, int lead, int slip, std::span<std::uint32_t> out)
{
    // out[j] is the frame `lead + j` frames into the read as asked for.
    const std::int64_t first = std::int64_t{lead} - slip;
    std::size_t taken = 0;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const std::int64_t at = first + static_cast<std::int64_t>(j);
        if (at >= 0 && at < static_cast<std::int64_t>(read.size())) {
            out[j] = read[static_cast<std::size_t>(at)];
            ++taken;
        } else {
            out[j] = 0;
        }
    }
    return taken;
}

}  // namespace rondalin
