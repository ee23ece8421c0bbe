// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/form_controls.h"

namespace rondalin {

// Runs on every status event: shows the running track and time, keeps Track equal to the
// track being heard, goes on at random, starts the disc again at its end and follows a
// changed or opened drive.
class StatusMonitor {
public:
    StatusMonitor(FormControls &controls, FormProcedures &procedures) : c(controls), procedures(procedures) {}

    void M_StatusUpdate();
    // A track began by itself: Track follows it at once, so that a press right after acts on
    // the track heard, and random play jumps here rather than up to a second later.
    void followTrackHeard(int track);
    // A play was heard to its end and the device stands stopped. A play that was to hold one
    // track, asked for in random play that is off now, goes on with the next track in order;
    // otherwise the status run comes at once, so that the disc starts again, or random play
    // goes on, without waiting for the next run.
    void followPlayEnd();
    // The disc went round from its end to its start within one play: the line shows the first
    // track at once, as the start of a new play would.
    void followTurn();

private:
    FormControls &c;
    FormProcedures &procedures;
};

}  // namespace rondalin
