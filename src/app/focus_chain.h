// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "widgets/form_controls.h"

class QWidget;

namespace rondalin {

// Where the keyboard goes in the window: Tab follows the screen (the toolbar's buttons, the
// drive box, the transport buttons, the track list, the scroll bar, the status line), and only
// what the user can see and use takes the focus. The track list is one stop, as a list is: Tab
// reaches the button last focused in it (the first at start), and the arrows, Page Up and
// Down, Home and End move inside it. In the compact window the track buttons and the scroll
// bar lie under the status bar; a track button without a caption has nothing to play.
class FocusChain : public QObject {
public:
    // Which track button is the list's stop of the Tab order, 1 to 10.
    int listStop() const { return m_listStop; }

    FocusChain(FormControls &controls, QWidget &window, MediaButtons &mediaButtons, QObject *parent = nullptr);

    // Gives each control its place in the Tab order; once, when the controls are made.
    void order();
    // Lets the track buttons and the scroll bar take the focus as the window now shows them,
    // and moves the focus off a control that can no longer have it.
    void follow();
    // The focus a newly shown window starts with: the first track button in the expanded
    // window, else the transport buttons (Play, or Eject without a disc).
    void focusAtStart();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormControls &c;
    int m_listStop = 1;
    QWidget &m_window;
    MediaButtons &m_mediaButtons;
};

}  // namespace rondalin
