// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "disc/packed_time.h"

namespace rondalin {

// The most tracks a CD can number (1 to 99), and so the most the player lists.
constexpr int kMaxTracks = 99;

// The track buttons, which show that many tracks of the list at a time.
constexpr int kTrackButtonCount = 10;

// 100 minutes of sectors: more than any CD holds, and the most a cue sheet's two-digit
// minutes can name.
constexpr int kMaxDiscSectors = 100 * kFramesPerMinute;

// The two seconds before sector 0, which a disc's absolute (MSF) addresses count.
constexpr int kLeadInFrames = 2 * kFramesPerSecond;

// From the lead-out of one session to the first track of the next: the lead-out (90 s), the
// next lead-in (60 s) and the track's pregap (2 s), as an enhanced CD is pressed.
constexpr int kSessionGapSectors = 11400;

}  // namespace rondalin
