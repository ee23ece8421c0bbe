// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace rondalin {

// A track button: a push button whose caption is a track label. It can show itself checked
// for the track being heard, and a screen reader presses it as it presses any button (Qt's
// own interface offers only "toggle" for a button that can be checked).
class TrackButton : public QPushButton {
    Q_OBJECT

public:
    explicit TrackButton(const QString &caption, QWidget *parent = nullptr);
};

}  // namespace rondalin
