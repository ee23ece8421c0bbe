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
    using QToolButton::QToolButton;

protected:
    void nextCheckState() override {}
};

}  // namespace rondalin
