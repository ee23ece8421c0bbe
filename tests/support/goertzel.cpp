// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/goertzel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rondalin::testing {

std::vector<float> monoFrames(std::span<const std::byte> pcm)
{
    // The cast to a signed type restores the sign: bytes 00 e0 make 0xe000, which becomes -8192.
    const auto sample = [&](std::size_t at) {
        const auto lo = std::to_integer<std::uint16_t>(pcm[at]);
        const auto hi = std::to_integer<std::uint16_t>(pcm[at + 1]);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    };
    // The division drops an incomplete last frame, so the reads below stay inside pcm: 10 bytes
    // give 2 frames.
    std::vector<float> mono(pcm.size() / 4);
    // Dividing by 65536 both averages the two channels and scales by 32768.
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (float(sample(4 * i)) + float(sample(4 * i + 2))) / 65536.0f;
    return mono;
}

double toneAmplitude(std::span<const float> samples, double frequency, int sampleRate)
{
    if (samples.empty())
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0;
    double s2 = 0;
    for (const float x : samples) {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can leave a tiny negative value, whose square root would be NaN.
    const double power = std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2);
    // A sine of amplitude A over N samples leaves a magnitude of A * N / 2 in its bin.
    return 2 * std::sqrt(power) / double(samples.size());
}

std::vector<ToneSegment> toneSegments(std::span<const float> mono, std::span<const double> candidates,
                                      int windowFrames, double minAmplitude, int sampleRate)
{
    std::vector<ToneSegment> segments;
    const auto window = static_cast<std::size_t>(std::max(1, windowFrames));
    // Frames left over after the last whole window are not examined: 1000 frames in windows of 441
    // leave out 118.
    for (std::size_t at = 0; at + window <= mono.size(); at += window) {
        const auto block = mono.subspan(at, window);
        double best = 0;
        // Starting at the threshold keeps best at 0 until a candidate reaches it; on a tie the
        // later candidate wins.
        double bestAmplitude = minAmplitude;
        for (const double f : candidates) {
            const double a = toneAmplitude(block, f, sampleRate);
            if (a >= bestAmplitude) {
                bestAmplitude = a;
                best = f;
            }
        }
        const auto begin = static_cast<std::int64_t>(at);
        const auto end = static_cast<std::int64_t>(at + window);
        // Exact comparison works because both values are copies of a candidate or the literal 0.
        if (!segments.empty() && segments.back().frequency == best)
            segments.back().endFrame = end;
        else
            segments.push_back({best, begin, end});
    }
    return segments;
}

}  // namespace rondalin::testing
