// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "widgets/form_controls.h"

namespace rondalin {

// The toolbar's commands, the track buttons and the scroll bar over them. Works on the
// window's controls; the window wires the controls' events to these handlers.
class TrackListHandlers : public QObject {
public:
    TrackListHandlers(FormControls &controls, FormProcedures &procedures, QObject *parent = nullptr);

    // The toolbar button at `position` (1 to 3) was clicked.
    void Toolbar1_ButtonClick(int position);
    void x_Change();
    void x_Scroll();
    void z_Click(qint16 index);

    // Draws the ten captions and the bar's value from the state's list; run whenever it changes.
    void showList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormControls &c;
    FormProcedures &procedures;
};

}  // namespace rondalin
