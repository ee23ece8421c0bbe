// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/player_state.h"

#include <algorithm>

namespace rondalin {

void PlayerState::setTracks(std::vector<TrackRow> rows)
{
    m_rows = std::move(rows);
    for (const TrackRow &track : m_rows)
        m_labels.set(track.number, track.label);
    m_shown = !m_rows.empty();
    m_drawn = true;
    // The part in view stays where it was as far as the new disc allows.
    m_firstShown = std::clamp(m_firstShown, 1, lastFirstShown());
    emit listChanged();
}

void PlayerState::clearList()
{
    if (m_drawn && !m_shown && m_rows.empty())
        return;
    m_drawn = true;
    m_rows.clear();
    m_shown = false;
    emit listChanged();
}

const TrackRow *PlayerState::row(int number) const
{
    if (number < 1 || number > trackCount())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(number - 1)];
}

bool PlayerState::isAudio(int number) const
{
    const TrackRow *track = row(number);
    return track && track->audio;
}

int PlayerState::firstAudioTrack() const
{
    for (const TrackRow &track : m_rows) {
        if (track.audio)
            return track.number;
    }
    return 0;
}

int PlayerState::lastAudioTrack() const
{
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        if (it->audio)
            return it->number;
    }
    return 0;
}

int PlayerState::audioTrackAfter(int number) const
{
    for (int n = std::max(number, 0) + 1; n <= trackCount(); ++n) {
        if (isAudio(n))
            return n;
    }
    return firstAudioTrack();
}

int PlayerState::audioTrackBefore(int number) const
{
    for (int n = std::min(number, trackCount() + 1) - 1; n >= 1; --n) {
        if (isAudio(n))
            return n;
    }
    return lastAudioTrack();
}

int PlayerState::audioTrackCount() const
{
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const TrackRow &t) { return t.audio; }));
}

int PlayerState::audioTrackNumbered(int k) const
{
    for (const TrackRow &track : m_rows) {
        if (track.audio && --k == 0)
            return track.number;
    }
    return 0;
}

int PlayerState::lastFirstShown() const
{
    return std::max(1, trackCount() - (kButtons - 1));
}

void PlayerState::setFirstShown(int track)
{
    const int first = std::clamp(track, 1, lastFirstShown());
    if (first == m_firstShown)
        return;
    m_firstShown = first;
    emit listChanged();
}

std::optional<int> PlayerState::trackOnButton(int n) const
{
    if (!m_shown || n < 1 || n > kButtons)
        return std::nullopt;
    const int track = m_firstShown + n - 1;
    if (!row(track))
        return std::nullopt;
    return track;
}

QString PlayerState::captionOf(int n) const
{
    const std::optional<int> track = trackOnButton(n);
    return track ? row(*track)->label : QString();
}

void PlayerState::setHeardTrack(int track)
{
    if (track == m_heardTrack)
        return;
    m_heardTrack = track;
    emit heardTrackChanged(track);
}

void PlayerState::setRandomFlag(int flag)
{
    if (flag == m_randomFlag)
        return;
    m_randomFlag = flag;
    emit switchesChanged();
}

void PlayerState::setTrackListFlag(int flag)
{
    if (flag == m_trackListFlag)
        return;
    m_trackListFlag = flag;
    emit switchesChanged();
}

}  // namespace rondalin
