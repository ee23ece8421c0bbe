#include "app/form.h"
#include "playback/random_track.h"

namespace rondalin {

void Form::connectPlaybackHandlers()
{
    connect(M, &MediaControl::PrevClick, this, &Form::M_PrevClick);
    connect(M, &MediaControl::NextClick, this, &Form::M_NextClick);
    connect(M, &MediaControl::PauseClick, this, &Form::M_PauseClick);
    connect(M, &MediaControl::PlayCompleted, this, &Form::M_PlayCompleted);
    connect(M, &MediaControl::StopCompleted, this, &Form::M_StopCompleted);
    connect(M, &MediaControl::StatusUpdate, this, &Form::M_StatusUpdate);
}

// Prev wraps from the first track to the last; between the ends it restarts the selected
// track and the control's own step to the previous one follows.
void Form::M_PrevClick(qint16 &)
{
    if (RandomFlag == 1)
        M->setTrack(PickRandomTrack(M->Tracks()));
    else if (M->Track() == 1)
        M->setTrack(M->Tracks());
    M->setFrom(static_cast<std::uint32_t>(M->Track()));
    M->setCommand(QStringLiteral("Play"));
}

// Next wraps from the last track to the first; between the ends the control's own step
// to the following track follows.
void Form::M_NextClick(qint16 &)
{
    if (RandomFlag == 1)
        M->setTrack(PickRandomTrack(M->Tracks()));
    else if (M->Track() == M->Tracks())
        M->setTrack(1);
    M->setFrom(static_cast<std::uint32_t>(M->Track()));
    M->setCommand(QStringLiteral("Play"));
}

// A paused player is not watched, so nothing restarts it behind the user's back.
void Form::M_PauseClick(qint16 &)
{
    M->setUpdateInterval(0);
}

void Form::M_PlayCompleted(qint32)
{
    M->setUpdateInterval(1000);
}

void Form::M_StopCompleted(qint32)
{
    M->setTrack(1);
    M->setFrom(1);
    M->setUpdateInterval(0);
    Info->setPanelText(1, QStringLiteral("Stop"));
}

}  // namespace rondalin
