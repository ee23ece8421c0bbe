// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace rondalin {

class CdAudioDevice;
class PlayerState;
class StatusBar;

// Tells a screen reader what the player does by itself, where no press of the user's is
// followed by a notification: a track that begins on its own is told as the track ("Playing,
// Second Wind"), not by the checked state of a button; the end of the disc is told, and so is
// the play that starts it again. In random play every track ends its play, and the next one,
// picked at random, is told as it begins. Everything runs on the window's thread.
class PlayAnnouncer : public QObject {
    Q_OBJECT

public:
    PlayAnnouncer(CdAudioDevice &device, const PlayerState &state, StatusBar &bar, QObject *parent = nullptr);

    // What is told when the disc has played to its end.
    static QString endOfDiscText();

private:
    StatusBar &m_bar;
    bool m_discEnded = false;  // the next play is the disc's start again
};

}  // namespace rondalin
