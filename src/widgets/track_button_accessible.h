// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/pressable_button_accessible.h"

namespace rondalin {

class TrackButton;

// A track button as a screen reader reads it: in one form, the spoken one, such as "Track 4,
// 3 minutes 7 seconds, Second Wind, playing", and as a plain button. The caption in digits and
// a checked state beside it would say the same twice, and a "checked" heard when the track
// moves on tells nothing of the track; whether it plays is in its name. A button without a
// spoken form (no track on it) is named by its caption, which is then empty.
class TrackButtonAccessible : public PressableButtonAccessible {
public:
    explicit TrackButtonAccessible(TrackButton *button);

    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
};

}  // namespace rondalin
