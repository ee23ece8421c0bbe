// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/drives/cd_drive.h"
#include "disc/packed_time.h"

// What the tests of real drives and images share: times in sectors, and sectors read back.
namespace rondalin::testing {

constexpr std::int64_t sectors(int minutes, int seconds, int frames = 0)
{
    return std::int64_t{minutes} * kFramesPerMinute + std::int64_t{seconds} * kFramesPerSecond + frames;
}

// `count` sectors from `lsn` on as the drive gives them; null when it refuses the read.
inline std::optional<std::vector<std::byte>> readSectors(CdDrive &drive, std::int32_t lsn, int count)
{
    std::vector<std::byte> pcm(static_cast<std::size_t>(count) * kBytesPerSector);
    if (!drive.readAudio(lsn, count, pcm))
        return std::nullopt;
    return pcm;
}

}  // namespace rondalin::testing
