// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/fidelity/de_emphasis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rondalin {

namespace {

// A biquad fitted to the analogue curve (1 + s * 15 us) / (1 + s * 50 us), minimax over
// 20 Hz to 20 kHz at 44.1 kHz with the gain at 0 Hz held at exactly 1: within 0.03 dB of the
// ideal everywhere in that band. The plain bilinear transform of the same curve is a first-
// order filter almost 1 dB off at 16 kHz, as the transform squeezes the top octave.
constexpr double kB0 = 0.4603999678427012;
constexpr double kB1 = -0.08939175138632162;
constexpr double kA1 = -0.6289189720671996;
constexpr double kA2 = -0.007333161941496654;
constexpr double kB2 = 1.0 + kA1 + kA2 - kB0 - kB1;  // so that the gain at 0 Hz is 1

}  // namespace

void DeEmphasisFilter::process(std::span<std::byte> pcm)
{
    const std::size_t frames = pcm.size() / 4;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < 2; ++channel) {
            std::byte *bytes = pcm.data() + frame * 4 + channel * 2;
            const auto x = static_cast<double>(static_cast<std::int16_t>(
                std::to_integer<std::uint16_t>(bytes[0]) | std::to_integer<std::uint16_t>(bytes[1]) << 8));
            ChannelState &s = m_channels[channel];
            const double y = kB0 * x + kB1 * s.x1 + kB2 * s.x2 - kA1 * s.y1 - kA2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            const auto out = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(y), -32768L, 32767L)));
            bytes[0] = static_cast<std::byte>(out & 0xFF);
            bytes[1] = static_cast<std::byte>(out >> 8);
        }
    }
}

}  // namespace rondalin
