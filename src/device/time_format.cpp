// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/time_format.h"

#include "disc/packed_time.h"

namespace rondalin {

namespace {
constexpr std::int32_t kLeadInSectors = 150;  // disc addresses count the 2 s before sector 0
}  // namespace

std::uint32_t encodePosition(int format, const DiscPlace &place)
{
    if (format == kFormatTmsf) {
        if (place.track <= 0)
            return 0;
        const MsfTime offset = msfFromFrames(std::int64_t{place.lsn} - place.trackStart);
        return packTmsf({static_cast<unsigned>(place.track), offset.minutes, offset.seconds, offset.frames});
    }
    return packMsf(msfFromFrames(std::int64_t{place.lsn} + kLeadInSectors));
}

std::uint32_t encodeLength(std::int32_t sectors)
{
    return packMsf(msfFromFrames(sectors));
}

FromRequest decodeFrom(int format, std::uint32_t from)
{
    if (format == kFormatTmsf) {
        const TmsfTime time = decodeTmsf(from);
        return {static_cast<int>(time.track), framesFromMsf({time.minutes, time.seconds, time.frames})};
    }
    return {0, framesFromMsf(decodeMsf(from)) - kLeadInSectors};
}

}  // namespace rondalin
