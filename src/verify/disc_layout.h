// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "disc/disc_limits.h"

namespace rondalin {

// The table of contents as the checks see it, apart from any drive.
struct LayoutTrack {
    int number = 0;
    std::int32_t startLsn = 0;  // index 1
    bool isAudio = true;
};

struct DiscLayout {
    std::vector<LayoutTrack> tracks;  // in disc order
    std::int32_t leadOutLsn = 0;      // the lead-out of the last session
    // Where the audio session ends, where the drive tells sessions apart; without it a data
    // track after the audio is taken to open a second session.
    std::optional<std::int32_t> audioEndLsn;
};

constexpr int kSamplesPerSector = 588;  // stereo frames of 16-bit samples in one sector

// One audio track's extent for the checksums: from its index 1 to the next track's (the gap
// belongs to the track before), the last one to the end of the audio.
struct AudioTrackSpan {
    int number = 0;
    int position = 0;  // 1-based among the audio tracks, the order the databases count in
    std::int32_t firstLsn = 0;
    std::int32_t endLsn = 0;
    bool first = false;
    bool last = false;
    std::int32_t sectors() const { return endLsn - firstLsn; }
};

// Where the audio ends: the audio session's end, else before a data track that follows the
// audio, else the lead-out.
std::int32_t audioEndOf(const DiscLayout &layout);

// The audio tracks in disc order; empty when the layout is not one a disc could have (tracks
// out of order, an extent empty or past the end).
std::vector<AudioTrackSpan> audioTrackSpans(const DiscLayout &layout);

}  // namespace rondalin
