// SPDX-License-Identifier: GPL-3.0-or-later
#include "disc/packed_time.h"

#include <algorithm>

namespace rondalin {

namespace {
unsigned byteAt(std::uint32_t packed, int index)
{
    return (packed >> (8 * index)) & 0xFFu;
}
}  // namespace

TmsfTime decodeTmsf(std::uint32_t packed)
{
    return {byteAt(packed, 0), byteAt(packed, 1), byteAt(packed, 2), byteAt(packed, 3)};
}

MsfTime decodeMsf(std::uint32_t packed)
{
    return {byteAt(packed, 0), byteAt(packed, 1), byteAt(packed, 2)};
}

std::uint32_t packTmsf(const TmsfTime &time)
{
    return (time.track & 0xFFu) | (time.minutes & 0xFFu) << 8 | (time.seconds & 0xFFu) << 16
        | (time.frames & 0xFFu) << 24;
}

std::uint32_t packMsf(const MsfTime &time)
{
    return (time.minutes & 0xFFu) | (time.seconds & 0xFFu) << 8 | (time.frames & 0xFFu) << 16;
}

MsfTime msfFromFrames(std::int64_t frames)
{
    if (frames <= 0)
        return {};
    const std::int64_t minutes = frames / kFramesPerMinute;
    // Tested before the narrowing cast below; a larger count becomes 255:59:74, the highest time
    // whose minutes still fit a packed byte.
    if (minutes > 255)
        return {255, 59, kFramesPerSecond - 1};
    const std::int64_t rest = frames % kFramesPerMinute;
    // 10000 frames hold 2 minutes with 1000 left over, which is 13 seconds and 25 frames.
    return {static_cast<unsigned>(minutes), static_cast<unsigned>(rest / kFramesPerSecond),
            static_cast<unsigned>(rest % kFramesPerSecond)};
}

std::int64_t framesFromMsf(const MsfTime &time)
{
    // Widened before multiplying, so a large minutes field cannot wrap in 32 bits.
    return std::int64_t{time.minutes} * kFramesPerMinute + std::int64_t{time.seconds} * kFramesPerSecond
        + time.frames;
}

}  // namespace rondalin
