// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/form_controls.h"

namespace rondalin {

// Reading the disc into the track list: the window's TrackLoad and TrackClear.
class DiscLoading {
public:
    DiscLoading(FormControls &controls, FormProcedures &procedures) : c(controls), procedures(procedures) {}

    // Reopens the device on the media control's FileName, labels every track and fills the
    // first ten buttons; shows "No disk" when the drive has no tracks.
    void TrackLoad();
    // Blanks the ten track buttons and hides the scroll bar.
    void TrackClear();

private:
    FormControls &c;
    FormProcedures &procedures;
};

}  // namespace rondalin
