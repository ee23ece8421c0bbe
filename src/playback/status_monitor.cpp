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
        M->setFrom(static_cast<std::uint32_t>(M->Track()));
        M->setCommand(QStringLiteral("Play"));
        T = static_cast<unsigned>(M->Track());
    }
    M->setTrack(static_cast<int>(T));
    c.Info->setPanelText(1, statusLine(T, position.minutes, position.seconds, length.minutes, length.seconds));

    // The disc played to its end: round again.
    if (M->Mode() == kModeStopped) {
        M->setTrack(c.state.RandomFlag() == 1 ? PickRandomAudioTrack(c.state, M->Tracks()) : 1);
        M->setFrom(static_cast<std::uint32_t>(M->Track()));
        M->setCommand(QStringLiteral("Play"));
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
        c.Info->setPanelText(1, StatusBar::tr("No disk"));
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
        M->setFrom(static_cast<std::uint32_t>(M->Track()));
        M->setCommand(QStringLiteral("Play"));
        return;
    }
    M->setTrack(track);
}

}  // namespace rondalin
