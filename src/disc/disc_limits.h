// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/packed_time.h"

namespace rondalin {

// The most tracks a CD can number (1 to 99), and so the most the player lists.
constexpr int kMaxTracks = 99;

// 100 minutes of sectors: more than any CD holds, and the most a cue sheet's two-digit
// minutes can name.
constexpr int kMaxDiscSectors = 100 * kFramesPerMinute;

}  // namespace rondalin
