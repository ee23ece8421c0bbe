// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rondalin {

// Lets screen readers see the window as a frame, the status bar as a status bar with its
// text, the drive box by its name and the rows of buttons as tool bars, where Qt alone shows
// fillers and names the box by its path. Safe to call more than once.
void installAccessibleInterfaces();

}  // namespace rondalin
