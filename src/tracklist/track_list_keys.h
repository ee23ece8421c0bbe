// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "widgets/form_controls.h"

class QKeyEvent;
class QPushButton;

namespace rondalin {

// The track list by keyboard. On the track buttons, Up and Down move between them and, past
// the first or the last one shown, scroll the list by one; Page Up and Page Down go ten tracks
// back or on, as many as the list shows, stopping at the first and the last track, the same
// step from any button; Home and End go to the first and the last track. The list moves through the scroll bar's
// value, as a click on the bar would, so the track list's own handler redraws it. That handler
// sends the focus to the media control; a user moving through the list keeps it where it was.
class TrackListKeys : public QObject {
public:
    explicit TrackListKeys(FormControls &controls, QObject *parent = nullptr);

    // Listens to the track buttons and the scroll bar.
    void watch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onTrackButtonKey(int index, const QKeyEvent &event);
    bool onScrollBarKey(QObject *bar, QKeyEvent *event);
    // Moves the list to show track `first` on the top button, as far as the bar goes; false
    // when the list stays where it is.
    bool scrollTo(int first);
    // Page Up or Down from button `index` by `step` tracks: the button that then shows the
    // track reached.
    int pageTo(int index, int step);
    bool canScroll() const;
    // The last track button with a caption.
    int lastShown() const;
    void focusButton(int index);

    FormControls &c;
};

}  // namespace rondalin
