// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/transport_handlers.h"

#include "device/media_control.h"
#include "playback/random_track.h"

namespace rondalin {

// Prev wraps from the first audio track to the last; between the ends it restarts the
// selected track, and the step back that the button takes by itself follows. Any press that
// plays runs the status line, so that what is heard is always shown and goes round.
void TransportHandlers::M_PrevClick(qint16 &)
{
    if (c.state.RandomFlag() == 1)
        c.M->setTrack(PickRandomAudioTrack(c.state, c.M->Tracks()));
    else if (c.M->Track() <= c.state.firstAudioTrack())
        c.M->setTrack(c.state.lastAudioTrack());
    procedures.playTrack(c.M->Track());
}

// Next wraps from the last audio track to the first, so a data track at the end of the disc
// is stepped over; between the ends the step to the following track that the button takes by
// itself follows.
void TransportHandlers::M_NextClick(qint16 &)
{
    if (c.state.RandomFlag() == 1)
        c.M->setTrack(PickRandomAudioTrack(c.state, c.M->Tracks()));
    else if (c.M->Track() >= c.state.lastAudioTrack())
        c.M->setTrack(c.state.firstAudioTrack());
    procedures.playTrack(c.M->Track());
}

// A paused player is not watched, so nothing restarts it behind the user's back.
void TransportHandlers::M_PauseClick(qint16 &)
{
    c.M->setUpdateInterval(0);
}

void TransportHandlers::M_PlayCompleted(qint32)
{
    c.M->setUpdateInterval(MediaControl::kDefaultUpdateInterval);
}

void TransportHandlers::M_StopCompleted(qint32)
{
    c.M->setTrack(1);
    c.M->setFrom(1);
    c.M->setUpdateInterval(0);
    c.state.setStatusLine(StatusBar::tr("Stop"));
}

}  // namespace rondalin
