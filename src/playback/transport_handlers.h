// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include "widgets/form_controls.h"

namespace rondalin {

// The handlers of the media control's transport buttons: Prev and Next wrap around the disc
// or jump at random, Pause and Stop halt the status monitor, a completed Play restarts it.
class TransportHandlers {
public:
    TransportHandlers(FormControls &controls, FormProcedures &procedures) : c(controls), procedures(procedures) {}

    void M_PrevClick(qint16 &Cancel);
    void M_NextClick(qint16 &Cancel);
    void M_PauseClick(qint16 &Cancel);
    void M_PlayCompleted(qint32 Errorcode);
    void M_StopCompleted(qint32 Errorcode);

private:
    FormControls &c;
    FormProcedures &procedures;
};

}  // namespace rondalin
