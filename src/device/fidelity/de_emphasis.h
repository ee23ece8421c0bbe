// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace rondalin {

// The standard CD de-emphasis (time constants 50 us and 15 us) at 44.1 kHz, for tracks
// mastered with pre-emphasis: their treble was raised by up to about 10 dB before pressing
// and is lowered here by as much again.
//
// One filter for one run of samples played in order; it keeps its state from one block to the
// next, so a track filtered in pieces sounds as if filtered at once. reset() forgets the
// samples before, for a new start elsewhere on the disc.
class DeEmphasisFilter {
public:
    // Filters `pcm` (interleaved little-endian 16-bit stereo) in place.
    void process(std::span<std::byte> pcm);
    void reset() { m_channels = {}; }

private:
    struct ChannelState {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::array<ChannelState, 2> m_channels{};
};

}  // namespace rondalin
