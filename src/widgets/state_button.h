// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace rondalin {

// A tool button whose pressed state is only ever what the program sets: a click reports the
// press and leaves the state alone. A plain checkable button flips itself first and is then
// put back by whoever shows the state, which a screen reader hears as two changes ("checked",
// "checked") for a press that changed one thing or nothing.
class StateButton : public QToolButton {
    Q_OBJECT

public:
    // What a screen reader is to take the button for, whatever it shows: a plain button (Eject,
    // shown pressed while the tray is open, still only acts), one choice of several of which one
    // is chosen (Play, Pause, Stop: the mode), or a switch that is on or off (TrackList, Random).
    enum class Reading { Button, Choice, Switch };

    using QToolButton::QToolButton;

    Reading reading() const { return m_reading; }
    void setReading(Reading reading) { m_reading = reading; }

protected:
    void nextCheckState() override {}

private:
    Reading m_reading = Reading::Switch;
};

}  // namespace rondalin
