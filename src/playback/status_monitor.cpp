// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/status_monitor.h"

#include "device/media_control.h"
#include "disc/packed_time.h"
#include "playback/random_track.h"
#include "playback/status_line.h"

namespace rondalin {

void StatusMonitor::M_StatusUpdate()
{
    MediaControl *const M = c.M;
    const TmsfTime position = decodeTmsf(M->Position());
    unsigned T = position.track;
    // The length is read for the track selected before this run moves it on, so the first
    // second on a new track still shows the previous track's length.
    const MsfTime length = decodeMsf(M->TrackLength());

    // Random play: the device moved on to another track by itself, so jump instead.
    if (c.state.RandomFlag() == 1 && static_cast<int>(T) != M->Track()) {
        M->setTrack(PickRandomAudioTrack(c.state, M->Tracks()));
        procedures.playTrack(M->Track());
        T = static_cast<unsigned>(M->Track());
    }
    M->setTrack(static_cast<int>(T));
    c.state.setStatusLine(statusLine(T, position.minutes, position.seconds, length.minutes, length.seconds));

    // The disc played to its end: round again.
    if (M->Mode() == kModeStopped) {
        M->setTrack(c.state.RandomFlag() == 1 ? PickRandomAudioTrack(c.state, M->Tracks()) : 1);
        procedures.playTrack(M->Track());
    }
    // A disc found playing with no list shown is a new disc: list it.
    if (M->Mode() == kModePlaying && !c.state.listShown()) {
        procedures.TrackLoad();
        procedures.rreload();
    }
    // An open tray holds no disc: the line says so rather than a position of zeros.
    if (M->Mode() == kModeOpen) {
        procedures.TrackClear();
        procedures.rreload();
        c.state.setStatusLine(StatusBar::tr("No disk"));
    }
}

void StatusMonitor::followTrackHeard(int track)
{
    MediaControl *const M = c.M;
    // Already followed: a status run got there first.
    if (track == M->Track() || M->Mode() != kModePlaying)
        return;
    if (c.state.RandomFlag() == 1) {
        M->setTrack(PickRandomAudioTrack(c.state, M->Tracks()));
        procedures.playTrack(M->Track());
        return;
    }
    M->setTrack(track);
}

void StatusMonitor::followPlayEnd()
{
    if (c.state.askedOneTrack() && c.state.RandomFlag() == 0) {
        if (const int next = c.state.audioTrackFollowing(c.state.trackAsked())) {
            c.M->setTrack(next);
            procedures.playTrack(next);
            c.M->updateStatusNow();
            return;
        }
    }
    // The run that starts the disc again shows the place where it ended; the line then shows
    // what is heard at once.
    c.M->updateStatusNow();
    if (c.M->Mode() == kModePlaying)
        c.M->updateStatusNow();
}

void StatusMonitor::followTurn()
{
    c.M->updateStatusNow();
}

}  // namespace rondalin
