#pragma once

#include <QString>

namespace rondalin {

class CdAudioDevice;

// What a listener is told a track is called.
struct TrackTitles {
    QString title;
    QString artist;  // empty when the disc does not say
    QString album;   // empty when the disc does not say
};

// The names of track `track` (counted from 1) of the disc in `device`: "Track n" and nothing
// else until the disc carries names of its own.
TrackTitles trackTitles(const CdAudioDevice &device, int track);

}  // namespace rondalin
