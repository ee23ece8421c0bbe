// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rondalin {

// The program's own options, read before any window system is asked for: --help and
// --version print and end the program with status 0, so they work without a display; an
// option that neither the program nor Qt knows, or any other argument, is refused with a
// short message and status 2. Qt's own options (-style, -platform, ...) are left for
// QApplication, and a URI the desktop passes (a CD put in) is taken. A disc image to play, a
// cue sheet or a cdrdao TOC file named by its path or as a file:// URI (how a file manager
// hands over a file), goes to `image` when given, as it was written; one only. A file that
// Qt would read at start (-stylesheet FILE, -qwindowicon /FILE) must be a regular file of at
// most 1 MiB, or it is refused with one line and status 2. Returns the status to end with, or
// nothing when the player is to start.
std::optional<int> readCommandLine(int argc, char **argv, std::string *image = nullptr);

// Whether `argument` names a disc image the player opens: a path or file:// URI whose name
// ends in .cue or .toc, in any case.
bool namesDiscImage(std::string_view argument);

}  // namespace rondalin
