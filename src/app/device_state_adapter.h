// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "state/player_state.h"

namespace rondalin {

class MediaControl;

// The one writer of the player's state from the device: the mode, the place heard and the
// play last asked for, read whenever the device tells of a change and at every status run
// (before the status monitor, so that the run and whoever follows the state see one reading).
class DeviceStateAdapter : public QObject {
public:
    DeviceStateAdapter(MediaControl &M, PlayerState &state, QObject *parent = nullptr);

    // Where the sound stands now, read afresh (the status run's own reading while it runs).
    HeardPlace readHeard() const;

private:
    void follow();
    void followPlayAsked();
    void followSwitches();

    MediaControl &M;
    PlayerState &m_state;
};

}  // namespace rondalin
