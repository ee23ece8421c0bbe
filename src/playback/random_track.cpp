// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/random_track.h"

#include <chrono>
#include <cmath>
#include <random>

namespace rondalin {

float unitFromBits(std::uint32_t bits)
{
    // 24 bits fill a float's mantissa exactly, so the largest value is 1 - 2^-24.
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

int trackFromDraw(float r, int tracks)
{
    // With 9 tracks, 0.5 gives 4.5, floored to 4, so track 5.
    return static_cast<int>(std::floor(static_cast<double>(r) * static_cast<double>(tracks))) + 1;
}

int PickRandomTrack(int tracks)
{
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the clock count's high half into the 32 bits the generator keeps.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    return trackFromDraw(unitFromBits(static_cast<std::uint32_t>(generator())), tracks);
}

int PickRandomAudioTrack(const PlayerState &state, int tracks)
{
    const int audio = state.audioTrackCount();
    if (audio == 0)
        return PickRandomTrack(tracks);
    return state.audioTrackNumbered(PickRandomTrack(audio));
}

}  // namespace rondalin
