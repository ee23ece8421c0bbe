// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "state/player_state.h"

namespace rondalin {

// A number in [0, 1) in single precision from 24 random bits: never 1.0, which a float
// uniform distribution can return after rounding.
float unitFromBits(std::uint32_t bits);

// floor(r x tracks) + 1 with the product in double precision: 1 to tracks for r in [0, 1),
// and 1 when the disc has no tracks.
int trackFromDraw(float r, int tracks);

// A random track from 1 to `tracks`, the generator reseeded from the system clock first.
int PickRandomTrack(int tracks);

// A random audio track of the listed disc, drawn as PickRandomTrack draws among its audio
// tracks alone, so that a data track, which has nothing to play, is never picked; from 1 to
// `tracks` when nothing is listed.
int PickRandomAudioTrack(const PlayerState &state, int tracks);

}  // namespace rondalin
