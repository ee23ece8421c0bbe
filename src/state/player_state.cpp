// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/player_state.h"

#include <algorithm>

namespace rondalin {

PlayMode playModeOf(int code)
{
    switch (code) {
    case kModeStopped:
        return PlayMode::Stopped;
    case kModePlaying:
        return PlayMode::Playing;
    case kModePaused:
        return PlayMode::Paused;
    case kModeOpen:
        return PlayMode::Open;
    default:
        return PlayMode::NotReady;
    }
}

int modeCode(PlayMode mode)
{
    switch (mode) {
    case PlayMode::Stopped:
        return kModeStopped;
    case PlayMode::Playing:
        return kModePlaying;
    case PlayMode::Paused:
        return kModePaused;
    case PlayMode::Open:
        return kModeOpen;
    case PlayMode::NotReady:
        break;
    }
    return kModeNotReady;
}

void PlayerState::setTracks(std::vector<TrackRow> rows)
{
    m_rows = std::move(rows);
    for (const TrackRow &track : m_rows)
        m_labels.set(track.number, track.label);
    m_shown = !m_rows.empty();
    m_drawn = true;
    // The part in view stays where it was as far as the new disc allows.
    m_firstShown = std::clamp(m_firstShown, 1, lastFirstShown());
    emit changed(List);
}

void PlayerState::clearList()
{
    if (m_drawn && !m_shown && m_rows.empty())
        return;
    m_drawn = true;
    m_rows.clear();
    m_shown = false;
    emit changed(List);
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

int PlayerState::audioTrackFollowing(int number) const
{
    for (int n = std::max(number, 0) + 1; n <= trackCount(); ++n) {
        if (isAudio(n))
            return n;
    }
    return 0;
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
    return std::max(1, trackCount() - (kTrackButtonCount - 1));
}

void PlayerState::setFirstShown(int track)
{
    const int first = std::clamp(track, 1, lastFirstShown());
    if (first == m_firstShown)
        return;
    m_firstShown = first;
    emit changed(List);
}

std::optional<int> PlayerState::trackOnButton(int n) const
{
    if (!m_shown || n < 1 || n > kTrackButtonCount)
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

void PlayerState::setMode(PlayMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit changed(Mode);
}

void PlayerState::setTrackAsked(int track, bool oneTrack)
{
    m_trackAsked = track;
    m_askedOneTrack = oneTrack;
    emit changed(TrackAsked);
}

void PlayerState::setHeard(HeardPlace place)
{
    if (place == m_heard)
        return;
    const unsigned aspects = place.track != m_heard.track ? TrackHeard | Position : Position;
    m_heard = place;
    emit changed(aspects);
}

void PlayerState::setStatusLine(const QString &line)
{
    if (line == m_statusLine)
        return;
    m_statusLine = line;
    emit changed(StatusLine);
}

void PlayerState::setRandomFlag(int flag)
{
    if (flag == m_randomFlag)
        return;
    m_randomFlag = flag;
    emit changed(Switches);
}

void PlayerState::setTrackListFlag(int flag)
{
    if (flag == m_trackListFlag)
        return;
    m_trackListFlag = flag;
    emit changed(Switches);
}

}  // namespace rondalin
