// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <span>
#include <vector>

#include "support/monitor_recorder.h"

namespace rondalin::testing {

// The track of a test disc (numbered from 1, up to `tracks`) whose tone dominates `mono`
// frames, 0 when none is loud enough to count as sounding.
int dominantTrack(std::span<const float> mono, int tracks);

// Tells which track of a test disc (each track its own tone) the null sink plays now.
class TrackListener {
public:
    TrackListener(const MonitorRecorder &recorder, int tracks) : m_recorder(recorder), m_tracks(tracks) {}

    // The track whose tone sounds in the last 200 ms, 0 for silence.
    int sounding() const;
    bool waitForTrack(int track, std::chrono::milliseconds timeout) const;
    // True when nothing sounds at any look during `duration`.
    bool staysSilent(std::chrono::milliseconds duration) const;
    // What sounds over `duration`, one entry a look, runs of the same track folded into one.
    std::vector<int> listen(std::chrono::milliseconds duration) const;

private:
    const MonitorRecorder &m_recorder;
    int m_tracks;
};

}  // namespace rondalin::testing
