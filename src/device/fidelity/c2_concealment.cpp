// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/fidelity/c2_concealment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace rondalin {

namespace {

constexpr std::size_t kFrameBytes = 4;
constexpr int kNeighbours = 2;  // good samples used on each side of a burst

// Whether any byte is flagged, eight bytes at a time and without stopping early, so that the
// compiler can widen it further: most reads flag nothing, and this is all they cost.
bool anyFlagged(std::span<const std::uint8_t> errors)
{
    std::uint64_t any = 0;
    std::size_t i = 0;
    for (; i + sizeof any <= errors.size(); i += sizeof any) {
        std::uint64_t word;
        std::memcpy(&word, errors.data() + i, sizeof word);
        any |= word;
    }
    for (; i < errors.size(); ++i)
        any |= errors[i];
    return any != 0;
}

// The highest bit stands for the first byte: byte 10 is bit 5 of errors[1]. Bytes beyond the end
// of `errors` count as good.
bool flagged(std::span<const std::uint8_t> errors, std::size_t byte)
{
    return byte / 8 < errors.size() && ((errors[byte / 8] >> (7 - byte % 8)) & 1) != 0;
}

struct Channel {
    std::span<std::byte> pcm;
    std::size_t offset;  // 0 for the left channel, 2 for the right

    // Rounds down, so an incomplete frame at the end is left alone.
    std::size_t frames() const { return pcm.size() / kFrameBytes; }
    double get(std::size_t frame) const
    {
        const std::byte *b = pcm.data() + frame * kFrameBytes + offset;
        return static_cast<std::int16_t>(std::to_integer<std::uint16_t>(b[0]) | std::to_integer<std::uint16_t>(b[1]) << 8);
    }
    void set(std::size_t frame, double value) const
    {
        // A curve can swing past the 16-bit range. Clamping makes 32900 into 32767, where a plain
        // cast would wrap it to -32636.
        const auto sample = static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
        std::byte *b = pcm.data() + frame * kFrameBytes + offset;
        b[0] = static_cast<std::byte>(sample & 0xFF);
        b[1] = static_cast<std::byte>(sample >> 8);
    }
};

// The polynomial through `points` (at most four) at `x`.
double throughPoints(const std::vector<std::pair<double, double>> &points, double x)
{
    // Lagrange's form: each point's value is weighted so that it counts fully at its own x and not
    // at all at the others. The x values must differ, or this divides by zero. For 80, 100, a lost
    // sample, 100, 80 the weights are -1/6, 4/6, 4/6, -1/6, which gives 106.7, stored as 107.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        double term = points[i].second;
        for (std::size_t j = 0; j < points.size(); ++j) {
            if (j != i)
                term *= (x - points[j].first) / (points[i].first - points[j].first);
        }
        sum += term;
    }
    return sum;
}

}  // namespace

ConcealmentCount concealFlaggedSamples(std::span<std::byte> pcm, std::span<const std::uint8_t> errors)
{
    ConcealmentCount count;
    if (!anyFlagged(errors))
        return count;
    for (const std::size_t offset : {std::size_t{0}, std::size_t{2}}) {
        const Channel channel{pcm, offset};
        const std::size_t frames = channel.frames();
        std::vector<bool> bad(frames);
        for (std::size_t f = 0; f < frames; ++f)
            bad[f] = flagged(errors, f * kFrameBytes + offset) || flagged(errors, f * kFrameBytes + offset + 1);

        for (std::size_t first = 0; first < frames;) {
            if (!bad[first]) {
                ++first;
                continue;
            }
            std::size_t end = first;
            while (end < frames && bad[end])
                ++end;
            const std::size_t length = end - first;

            // The good samples next to the burst, up to two on each side.
            std::vector<std::pair<double, double>> points;
            for (int k = 1; k <= kNeighbours && first >= static_cast<std::size_t>(k) && !bad[first - static_cast<std::size_t>(k)]; ++k)
                points.emplace_back(static_cast<double>(first) - k, channel.get(first - static_cast<std::size_t>(k)));
            const std::size_t leftCount = points.size();
            for (std::size_t k = 0; k < kNeighbours && end + k < frames && !bad[end + k]; ++k)
                points.emplace_back(static_cast<double>(end + k), channel.get(end + k));
            const double left = leftCount > 0 ? points.front().second : 0.0;
            const double right = points.size() > leftCount ? points[leftCount].second : 0.0;

            if (length <= static_cast<std::size_t>(kLongestBridgedBurst) && !points.empty()) {
                const bool bothSides = leftCount > 0 && points.size() > leftCount;
                if (!bothSides)
                    points = {leftCount > 0 ? points.front() : points[leftCount]};  // held: a curve from one side runs away
                else if (length > static_cast<std::size_t>(kLongestCurvedBurst))
                    points = {points.front(), points[leftCount]};
                for (std::size_t f = first; f < end; ++f)
                    channel.set(f, points.size() == 1 ? points.front().second : throughPoints(points, static_cast<double>(f)));
                count.bridged += length;
            } else {
                // The last good value fades to silence and the next one rises from it, each
                // over a raised-cosine of up to a fade's length inside the burst.
                const std::size_t fade = std::min<std::size_t>(kConcealmentFadeSamples, length / 2);
                for (std::size_t i = 0; i < length; ++i) {
                    double value = 0;
                    if (i < fade)
                        value = left * 0.5 * (1 + std::cos(std::numbers::pi * static_cast<double>(i + 1) / static_cast<double>(fade + 1)));
                    else if (length - i <= fade)
                        value = right * 0.5 * (1 + std::cos(std::numbers::pi * static_cast<double>(length - i) / static_cast<double>(fade + 1)));
                    channel.set(first + i, value);
                }
                count.faded += length;
            }
            first = end;
        }
    }
    return count;
}

}  // namespace rondalin
