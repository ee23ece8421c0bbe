// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/play_announcer.h"

#include <utility>

#include "device/cd_audio_device.h"
#include "state/player_state.h"
#include "widgets/status_bar.h"

namespace rondalin {

PlayAnnouncer::PlayAnnouncer(CdAudioDevice &device, const PlayerState &state, StatusBar &bar, QObject *parent)
    : QObject(parent), m_bar(bar)
{
    // Told once the status line has moved on to it, as after a press.
    connect(&device, &CdAudioDevice::heardTrackChanged, this, [this] { m_bar.announceStatusSoon(); });
    connect(&device, &CdAudioDevice::playedToEnd, this, [this, &state] {
        // A play of one track (random play, or one asked for in it): the next one follows.
        if (state.RandomFlag() == 1 || state.askedOneTrack()) {
            m_bar.announceStatusSoon();
            return;
        }
        m_bar.announce(endOfDiscText());
        m_discEnded = true;
    });
    // Round from the end within one play: told as the end of a play that starts again is.
    connect(&device, &CdAudioDevice::wentRound, this, [this] {
        m_bar.announce(endOfDiscText());
        m_bar.announceStatusSoon();
    });
    // The status run that finds the disc at its end plays it again.
    connect(&device, &CdAudioDevice::playRequested, this, [this] {
        if (std::exchange(m_discEnded, false))
            m_bar.announceStatusSoon();
    });
}

QString PlayAnnouncer::endOfDiscText()
{
    return tr("End of the disc");
}

}  // namespace rondalin
