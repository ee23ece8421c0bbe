// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/device_state_adapter.h"

#include "device/media_control.h"

namespace rondalin {

DeviceStateAdapter::DeviceStateAdapter(MediaControl &control, PlayerState &state, QObject *parent)
    : QObject(parent), M(control), m_state(state)
{
    CdAudioDevice &device = M.device();
    connect(&M, &MediaControl::StatusUpdate, this, &DeviceStateAdapter::follow);
    connect(&M, &MediaControl::modeChanged, this, &DeviceStateAdapter::follow);
    connect(&M, &MediaControl::discChanged, this, &DeviceStateAdapter::follow);
    connect(&device, &CdAudioDevice::heardTrackChanged, this, &DeviceStateAdapter::follow);
    connect(&device, &CdAudioDevice::wentRound, this, &DeviceStateAdapter::follow);
    connect(&device, &CdAudioDevice::playRequested, this, &DeviceStateAdapter::followPlayAsked);
    connect(&state, &PlayerState::changed, this, [this](unsigned aspects) {
        if (aspects & PlayerState::Switches)
            followSwitches();
    });
    followSwitches();
    follow();
}

// Random play chooses each next track itself: from the next play on, a play ends with its
// track, so that the next track in order is never heard first. In order, the disc goes round
// from its last track to its first within one play, as from any track to the next.
void DeviceStateAdapter::followSwitches()
{
    const bool random = m_state.RandomFlag() == 1;
    M.device().setPlaysOneTrack(random);
    M.device().setPlaysRound(!random);
}

HeardPlace DeviceStateAdapter::readHeard() const
{
    if (!modeHoldsDisc(M.Mode()) || M.Tracks() == 0)
        return {};
    const HeardPosition heard = M.heard();
    return {heard.track, heard.lsn - M.device().trackStart(heard.track)};
}

void DeviceStateAdapter::follow()
{
    m_state.setMode(playModeOf(M.Mode()));
    m_state.setHeard(readHeard());
}

// The play holds one track when random play was on as it was asked for: the device took the
// switch then.
void DeviceStateAdapter::followPlayAsked()
{
    follow();
    m_state.setTrackAsked(m_state.heard().track, m_state.RandomFlag() == 1);
}

}  // namespace rondalin
