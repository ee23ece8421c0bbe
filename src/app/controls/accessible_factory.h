#pragma once

namespace rondalin {

// Lets screen readers see the window as a frame and the status bar as a status bar, which Qt
// alone shows as a filler and a plain group. Safe to call more than once.
void installAccessibleInterfaces();

}  // namespace rondalin
