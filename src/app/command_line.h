// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace rondalin {

// The program's own options, read before any window system is asked for: --help and
// --version print and end the program with status 0, so they work without a display; an
// option that neither the program nor Qt knows, or any other argument, is refused with a
// short message and status 2. Qt's own options (-style, -platform, ...) are left for
// QApplication, and a URI the desktop passes (a CD put in) is taken. A file that Qt would read
// at start (-stylesheet FILE, -qwindowicon /FILE) must be a regular file of at most 1 MiB, or
// it is refused with one line and status 2. Returns the status to end with, or nothing when
// the player is to start.
std::optional<int> readCommandLine(int argc, char **argv);

}  // namespace rondalin
