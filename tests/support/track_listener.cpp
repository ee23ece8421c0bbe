// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/track_listener.h"

#include "disc_image_writer.h"
#include "support/event_wait.h"
#include "support/goertzel.h"

namespace rondalin::testing {

using namespace std::chrono_literals;

int dominantTrack(std::span<const float> mono, int tracks)
{
    int best = 0;
    // A tone must exceed this amplitude to count, so weaker sound is reported as 0. On a tie the
    // lower track number stays.
    double loudest = 0.05;
    for (int t = 1; t <= tracks; ++t) {
        const double amplitude = toneAmplitude(mono, toneFrequency(t));
        if (amplitude > loudest) {
            loudest = amplitude;
            best = t;
        }
    }
    return best;
}

int TrackListener::sounding() const
{
    const QByteArray pcm = m_recorder.tail(44100 * 4 / 5);  // the last 200 ms
    return dominantTrack(monoFrames(std::as_bytes(std::span(pcm.constData(), static_cast<std::size_t>(pcm.size())))),
                         m_tracks);
}

bool TrackListener::waitForTrack(int track, std::chrono::milliseconds timeout) const
{
    return spinUntil([&] { return sounding() == track; }, timeout, 50ms);
}

bool TrackListener::staysSilent(std::chrono::milliseconds duration) const
{
    // Ends at the first look that hears a track, without waiting out the duration.
    return !spinUntil([&] { return sounding() != 0; }, duration, 100ms);
}

std::vector<int> TrackListener::listen(std::chrono::milliseconds duration) const
{
    std::vector<int> heard;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        const int t = sounding();
        // Silence is not entered and does not split a run: looks of 1, 0, 1, 2 give 1, 2.
        if (t != 0 && (heard.empty() || heard.back() != t))
            heard.push_back(t);
        spinFor(100ms);
    }
    return heard;
}

}  // namespace rondalin::testing
