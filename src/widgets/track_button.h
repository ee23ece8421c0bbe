// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace rondalin {

// A track button: a push button whose caption is a track label. It shows itself checked for
// the track being heard, a state only the program sets (a click reports the press and leaves
// it alone), and a screen reader presses it as it presses any button.
class TrackButton : public QPushButton {
    Q_OBJECT

public:
    explicit TrackButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void nextCheckState() override {}
    // The track being heard is marked by more than a shade: a play triangle before the caption.
    void paintEvent(QPaintEvent *event) override;
};

}  // namespace rondalin
