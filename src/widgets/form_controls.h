// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "widgets/drive_selector.h"
#include "widgets/layout.h"
#include "widgets/media_buttons.h"
#include "widgets/scroll_bar.h"
#include "widgets/status_bar.h"
#include "widgets/toolbar.h"
#include "state/player_state.h"

class QPushButton;

namespace rondalin {

class MediaControl;

// The window's controls and the player's state, under the names the handlers are written
// against. The window owns all of it (the controls as their Qt parent); the handlers of the
// track list and of playback work on it. What the controls show is drawn from `state`, never
// read back from them.
struct FormControls {
    Toolbar *Toolbar1 = nullptr;
    DriveSelector *Drive1 = nullptr;
    MediaControl *M = nullptr;
    StatusBar *Info = nullptr;
    ScrollBar *x = nullptr;
    std::array<QPushButton *, kTrackButtonCount> trackButtons{};

    PlayerState state;

    // Track button `index`, 1 to 10; null for any other index.
    QPushButton *z(int index) const
    {
        if (index < 1 || index > kTrackButtonCount)
            return nullptr;
        return trackButtons[static_cast<std::size_t>(index - 1)];
    }
};

// The window's own procedures, which the handlers of the track list and of playback call.
class FormProcedures {
public:
    // Reopens the device on the media control's FileName and lists the disc's tracks.
    virtual void TrackLoad() = 0;
    // Blanks the ten track buttons and hides the scroll bar.
    virtual void TrackClear() = 0;
    // Applies the compact or the expanded layout, as TrackListFlag says.
    virtual void rreload() = 0;
    // Plays track `track` from its start to the end of the disc, with the status line running:
    // Track, From, UpdateInterval and "Play" in one. Every handler that starts a play comes
    // here. False when the track has nothing to play (a data track, none of that number).
    virtual bool playTrack(int track) = 0;

protected:
    ~FormProcedures() = default;
};

}  // namespace rondalin
