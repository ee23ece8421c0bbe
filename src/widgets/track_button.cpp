// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/track_button.h"

namespace rondalin {

TrackButton::TrackButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setCheckable(true);
}

}  // namespace rondalin
