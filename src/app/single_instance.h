// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace rondalin {

// A second start hands over to the player already running: when the session bus has a
// player under our MPRIS name, it is handed the disc image at `image` to play (an absolute
// path; none when empty), asked to raise its window, and true comes back, so that this one
// ends. Without a session bus, or when the running player does not answer, false: this one
// starts as usual (two players may then run). Window's thread, before the window is made.
bool handOverToRunningPlayer(const QString &image = {});

}  // namespace rondalin
