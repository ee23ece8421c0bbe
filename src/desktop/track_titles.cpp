/*
 * Names a track by its number alone, leaving artist and album empty.
 */
#include "desktop/track_titles.h"

#include "device/cd_audio_device.h"

namespace rondalin {

TrackTitles trackTitles(const CdAudioDevice &device, int track)
{
    Q_UNUSED(device);
    return {QStringLiteral("Track %1").arg(track), {}, {}};
}

}  // namespace rondalin
