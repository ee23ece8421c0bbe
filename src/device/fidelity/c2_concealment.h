// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace rondalin {

// Conceals the samples a drive flagged in its C2 error pointers, as a CD player's own
// decoder does: a short burst is bridged by a curve through the good samples on either side,
// a long one is faded out and in again. Samples not flagged are left exactly as read.

// Bursts up to this many samples (about 1.5 ms) are bridged; longer ones are faded. Up to
// kLongestCurvedBurst the bridge is the cubic through two good samples on either side, which
// follows the music closely; a longer one is a straight line, as a curve over more than a
// fraction of a waveform's period swings past it.
constexpr int kLongestBridgedBurst = 64;
constexpr int kLongestCurvedBurst = 16;
// A fade's length at each end of a long burst (about 0.7 ms).
constexpr int kConcealmentFadeSamples = 32;

struct ConcealmentCount {
    std::size_t bridged = 0;  // samples of one channel bridged
    std::size_t faded = 0;    // and faded or silenced
};

// `pcm` is interleaved little-endian 16-bit stereo; `errors` holds one bit a byte of it, as
// READ CD gives it (bit 7 - i % 8 of errors[i / 8] for byte i). A sample is bad when either of
// its bytes is flagged; each channel is concealed on its own.
ConcealmentCount concealFlaggedSamples(std::span<std::byte> pcm, std::span<const std::uint8_t> errors);

}  // namespace rondalin
