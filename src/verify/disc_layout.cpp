// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/disc_layout.h"

namespace rondalin {

std::int32_t audioEndOf(const DiscLayout &layout)
{
    if (layout.audioEndLsn)
        return *layout.audioEndLsn;
    int lastAudio = -1;
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
        if (layout.tracks[i].isAudio)
            lastAudio = static_cast<int>(i);
    }
    const auto next = static_cast<std::size_t>(lastAudio + 1);
    if (lastAudio < 0 || next >= layout.tracks.size())
        return layout.leadOutLsn;
    const std::int32_t dataStart = layout.tracks[next].startLsn;
    // A data track too close for a session between is in the audio's own session.
    const std::int32_t sessionEnd = dataStart - kSessionGapSectors;
    return sessionEnd > layout.tracks[static_cast<std::size_t>(lastAudio)].startLsn ? sessionEnd : dataStart;
}

std::vector<AudioTrackSpan> audioTrackSpans(const DiscLayout &layout)
{
    std::vector<AudioTrackSpan> spans;
    const std::int32_t audioEnd = audioEndOf(layout);
    if (audioEnd > layout.leadOutLsn)
        return {};
    for (std::size_t i = 0; i < layout.tracks.size(); ++i) {
        const LayoutTrack &track = layout.tracks[i];
        if (track.startLsn < 0 || (i > 0 && track.startLsn <= layout.tracks[i - 1].startLsn))
            return {};
        if (!track.isAudio)
            continue;
        AudioTrackSpan span;
        span.number = track.number;
        span.position = static_cast<int>(spans.size()) + 1;
        span.firstLsn = track.startLsn;
        spans.push_back(span);
    }
    for (std::size_t k = 0; k < spans.size(); ++k) {
        AudioTrackSpan &span = spans[k];
        span.first = k == 0;
        span.last = k + 1 == spans.size();
        if (span.last) {
            span.endLsn = audioEnd;
        } else {
            // The next track of any kind ends it.
            for (const LayoutTrack &track : layout.tracks) {
                if (track.startLsn > span.firstLsn) {
                    span.endLsn = track.startLsn;
                    break;
                }
            }
        }
        if (span.endLsn <= span.firstLsn)
            return {};
    }
    return spans;
}

}  // namespace rondalin
