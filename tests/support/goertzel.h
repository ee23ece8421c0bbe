// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rondalin::testing {

constexpr int kToneSampleRate = 44100;

// Interleaved 16-bit little-endian stereo as one mono channel in [-1, 1], both channels
// averaged, so that a recording can be searched for tones frame by frame.
std::vector<float> monoFrames(std::span<const std::byte> pcm);

// Amplitude of `frequency` in `samples` as a fraction of full scale: a sine of amplitude 0.5
// gives about 0.5, whatever the window length. One Goertzel filter over the whole window.
double toneAmplitude(std::span<const float> samples, double frequency,
                     int sampleRate = kToneSampleRate);

// A run of windows in which the same tone (or none) dominates.
struct ToneSegment {
    double frequency = 0;          // one of the candidates, 0 where none reaches the threshold
    std::int64_t firstFrame = 0;
    std::int64_t endFrame = 0;     // one past the last frame
};

// Cuts a mono recording into segments by the loudest of `candidates` in consecutive windows of
// `windowFrames` frames. A window where no candidate reaches `minAmplitude` counts as silence.
// Boundaries are exact to one window.
std::vector<ToneSegment> toneSegments(std::span<const float> mono, std::span<const double> candidates,
                                      int windowFrames = 441, double minAmplitude = 0.05,
                                      int sampleRate = kToneSampleRate);

}  // namespace rondalin::testing
